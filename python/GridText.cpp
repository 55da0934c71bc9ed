#include "python/GridText.h"

#include "python/CallArguments.h"

#include <toml++/toml.h>

#include <sstream>
#include <variant>

namespace py = pybind11;

namespace python {

namespace {

using GridNode = std::variant<bool, std::int64_t, double, std::string, toml::array, toml::table>;

toml::table TableOf(const py::dict& dict, const std::string& where);

// The TOML node of the value of key `where` (or of an item of its list).
GridNode NodeOf(const py::handle& value, const std::string& where) {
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
        return py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    }
    if (PySequence_Check(value.ptr()) && !py::isinstance<py::bytes>(value)) {
        toml::array array;
        for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
            std::visit([&](auto&& node) { array.push_back(std::move(node)); }, NodeOf(item, where));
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

}  // namespace

std::string GridTextOf(const py::dict& grid) {
    std::ostringstream text;
    text << TableOf(grid, "") << '\n';
    return text.str();
}

}  // namespace python
