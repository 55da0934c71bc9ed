#include "python/GridText.h"

#include "python/CallArguments.h"

#include <toml++/toml.h>

#include <sstream>

namespace py = pybind11;

namespace python {

namespace {

toml::table TableOf(const py::dict& dict, const std::string& where);

// A value of key `where` (or an item of its list) as a TOML node.
template <typename Insert>
void InsertValue(const py::handle& value, const std::string& where, Insert insert) {
    if (py::isinstance<py::bool_>(value)) {
        insert(value.cast<bool>());
    } else if (PyIndex_Check(value.ptr())) {
        const py::int_ whole = WholeNumber(value, where);
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
        if (overflow != 0) {
            throw py::value_error("the grid's " + where + " = " + Text(whole) + " is out of range: a whole number must fit 64 bits.");
        }
        insert(static_cast<std::int64_t>(v));
    } else if (py::isinstance<py::str>(value)) {
        insert(value.cast<std::string>());
    } else if (py::isinstance<py::dict>(value)) {
        toml::table table = TableOf(value.cast<py::dict>(), where);
        table.is_inline(true);
        insert(std::move(table));
    } else if (PyFloat_Check(value.ptr()) || py::hasattr(value, "__float__")) {
        insert(py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>());
    } else if (PySequence_Check(value.ptr()) && !py::isinstance<py::bytes>(value)) {
        toml::array array;
        for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
            InsertValue(item, where, [&](auto&& node) { array.push_back(std::forward<decltype(node)>(node)); });
        }
        insert(std::move(array));
    } else {
        throw py::type_error("the grid's " + where + " must be a number, a text, a list or a dict, not " + TypeName(value) + ".");
    }
}

toml::table TableOf(const py::dict& dict, const std::string& where) {
    toml::table table;
    for (auto [key, value] : dict) {
        if (!py::isinstance<py::str>(key)) {
            throw py::type_error("the grid's keys must be texts, but " + where + " has the key " + std::string(py::repr(key)) + ".");
        }
        const std::string name = key.cast<std::string>();
        InsertValue(value, where.empty() ? name : where + "." + name,
                    [&](auto&& node) { table.insert_or_assign(name, std::forward<decltype(node)>(node)); });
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
