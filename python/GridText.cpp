#include "python/GridText.h"

#include "python/CallArguments.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <variant>
#include <vector>

namespace py = pybind11;

namespace python {

namespace {

using GridNode = std::variant<bool, std::int64_t, double, std::string, toml::array, toml::table>;

toml::table TableOf(const py::dict& dict, const std::string& where);

// NumPy's arrays and scalars as the Python lists and numbers they hold (a 0-d array as its
// number); anything else as it is.
py::object Plain(const py::handle& value) {
    const py::object module = py::getattr(py::type::handle_of(value), "__module__", py::none());
    if (py::isinstance<py::str>(module) && module.cast<std::string>() == "numpy" && py::hasattr(value, "tolist")) {
        return value.attr("tolist")();
    }
    return py::reinterpret_borrow<py::object>(value);
}

// The TOML node of the value of key `where` (or of an item of its list, where = "dx[2]").
GridNode NodeOf(const py::handle& given, const std::string& where) {
    const py::object value = Plain(given);
    if (py::isinstance<py::bool_>(value)) return value.cast<bool>();
    if (PyIndex_Check(value.ptr())) {
        const py::int_ whole = WholeNumber(value, where);
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
        if (overflow != 0) {
            throw py::value_error("the grid's " + where + " = " + Text(whole) + " is out of range: a whole number must fit 64 bits.");
        }
        return static_cast<std::int64_t>(v);
    }
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    if (py::isinstance<py::dict>(value)) {
        toml::table table = TableOf(value.cast<py::dict>(), where);
        table.is_inline(true);
        return table;
    }
    if (PyFloat_Check(value.ptr()) || py::hasattr(value, "__float__")) {
        return py::float_(value).cast<double>();
    }
    if (PySequence_Check(value.ptr()) && !py::isinstance<py::bytes>(value)) {
        toml::array array;
        std::size_t index = 0;
        for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
            std::visit([&](auto&& node) { array.push_back(std::move(node)); },
                       NodeOf(item, where + "[" + std::to_string(index++) + "]"));
        }
        return array;
    }
    throw py::type_error("the grid's " + where + " must be a number, a text, a list or a dict, not " + TypeName(value) + ".");
}

toml::table TableOf(const py::dict& dict, const std::string& where) {
    toml::table table;
    for (auto [key, value] : dict) {
        if (!py::isinstance<py::str>(key)) {
            throw py::type_error("the grid's keys must be texts, but " + (where.empty() ? std::string("the grid") : where) +
                                 " has the key " + std::string(py::repr(key)) + ".");
        }
        const std::string name = key.cast<std::string>();
        // No grid key has these, and the TOML writer would print such a key bare, which is no
        // TOML: the text of the grid could not be read back.
        if (name.find_first_of("'\n\t") != std::string::npos) {
            throw py::value_error("unknown key " + std::string(py::repr(key)) + (where.empty() ? "" : " in " + where) +
                                  ": a grid's keys are names such as nx, dx or from, without quotes, tabs or line breaks.");
        }
        std::visit([&](auto&& node) { table.insert_or_assign(name, std::move(node)); },
                   NodeOf(value, where.empty() ? name : where + "." + name));
    }
    return table;
}

// Where each key and value of a grid's text begins -> its place in the dict ("dx[2]").
using Places = std::map<std::pair<toml::source_index, toml::source_index>, std::string>;

void NotePlace(Places& places, const toml::source_region& region, const std::string& place) {
    places.emplace(std::pair(region.begin.line, region.begin.column), place);
}

void NoteInner(const toml::node& node, const std::string& place, Places& places) {
    if (const toml::array* list = node.as_array()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string item = place + "[" + std::to_string(i) + "]";
            NotePlace(places, (*list)[i].source(), item);
            NoteInner((*list)[i], item, places);
        }
    } else if (const toml::table* table = node.as_table()) {
        for (auto&& [key, value] : *table) {
            const std::string inner = place.empty() ? std::string(key.str()) : place + "." + std::string(key.str());
            NotePlace(places, key.source(), inner);
            NotePlace(places, value.source(), inner);
            NoteInner(value, inner, places);
        }
    }
}

// A problem the reader placed in the grid's text: "grid:3:9: message" gives 3, 9 and ": message".
struct PlacedProblem {
    std::pair<toml::source_index, toml::source_index> at;
    std::string rest;
};

std::optional<PlacedProblem> PlaceOf(const std::string& problem) {
    const std::string name = "grid:";
    if (problem.rfind(name, 0) != 0) return std::nullopt;
    std::size_t at = name.size();
    const auto number = [&](char after) -> std::optional<toml::source_index> {
        const std::size_t first = at;
        while (at < problem.size() && at - first < 9 && std::isdigit(static_cast<unsigned char>(problem[at]))) ++at;
        if (at == first || at >= problem.size() || problem[at] != after) return std::nullopt;
        return static_cast<toml::source_index>(std::stoul(problem.substr(first, at++ - first)));
    };
    const auto line = number(':');
    const auto column = line ? number(':') : std::nullopt;
    if (!column) return std::nullopt;
    return PlacedProblem{{*line, *column}, problem.substr(at - 1)};
}

constexpr const char* kGridTextFirstLine = "# the grid given as a dict\n";

}  // namespace

std::string GridTextOf(const py::dict& grid) {
    std::ostringstream text;
    text << kGridTextFirstLine << TableOf(grid, "") << '\n';
    return text.str();
}

scan::ScanGrid ReadGridDict(const py::dict& grid) {
    const std::string text = GridTextOf(grid);
    try {
        return scan::ParseScanGrid(text, "grid");
    } catch (const scan::GridError& error) {
        // Without a placed problem there is nothing to name, and the text may be one the reader
        // refused unparsed (too large, nested too deep); with one, the reader parsed it.
        const std::vector<std::string>& problems = error.Problems();
        if (std::none_of(problems.begin(), problems.end(), [](const std::string& p) { return PlaceOf(p).has_value(); })) throw;
        // The text is always TOML (the fuzz target grid_dict checks it).
        const toml::table table = toml::parse(text, std::string("grid"));
        Places places;
        NotePlace(places, table.source(), "grid");  // 1:1, told from the first key by the comment above it
        NoteInner(table, "", places);
        std::vector<std::string> named;
        for (const std::string& problem : problems) {
            const auto placed = PlaceOf(problem);
            // Every place the reader names is a key or a value (the fuzz target checks it too).
            const auto found = placed ? places.find(placed->at) : places.end();
            named.push_back(found == places.end() ? problem : found->second + placed->rest);
        }
        throw scan::GridError(std::move(named));
    }
}

}  // namespace python
