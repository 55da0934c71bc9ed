// The grid reader given a Python dict, as raftmere.scan({...}) reads it: the dict turned into
// TOML text (python/GridText.cpp), then read as a grid file is, its problems named by their
// places in the dict. The fuzz input is the dict as a
// Python literal ({"nx": 60, "dx": [3, 5]}), made into objects by ast.literal_eval in an
// embedded interpreter: booleans, whole numbers of any size, floats and infinities (1e999),
// texts with any code point (lone surrogates too), bytes, None, lists, tuples, sets and dicts
// nested as deep as Python allows. Literals have no NaN: a complex number (1j) stands for it.

#include "fuzz/FuzzScratch.h"
#include "fuzz/GridUse.h"
#include "python/GridText.h"
#include "scan/ScanGrid.h"

#include <pybind11/embed.h>
#include <toml++/toml.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace py = pybind11;

namespace {

py::object g_Parse;
py::object g_LiteralEval;

// Complex numbers become NaN, in dicts, lists and tuples alike.
py::object WithNaN(const py::handle& value) {
    if (PyComplex_Check(value.ptr())) return py::float_(std::nan(""));
    if (py::isinstance<py::dict>(value)) {
        py::dict dict;
        for (auto [key, item] : value.cast<py::dict>()) dict[key] = WithNaN(item);
        return std::move(dict);
    }
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        py::list items;
        for (const py::handle item : value) items.append(WithNaN(item));
        if (py::isinstance<py::tuple>(value)) return py::tuple(items);
        return std::move(items);
    }
    return py::reinterpret_borrow<py::object>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Python's objects in blocks of malloc, where LeakSanitizer follows the pointers between
    // them (its own arenas are mapped memory the sanitizer does not read).
    setenv("PYTHONMALLOC", "malloc", 1);
    // One interpreter for the whole process, as in a notebook; never finalized.
    new py::scoped_interpreter();
    const py::module_ ast = py::module_::import("ast");
    g_Parse = ast.attr("parse");
    g_LiteralEval = ast.attr("literal_eval");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    py::dict dict;
    try {
        const py::bytes source(reinterpret_cast<const char*>(data), size);
        const py::object literal = g_LiteralEval(g_Parse(source, "<grid>", "eval"));
        if (!py::isinstance<py::dict>(literal)) return 0;
        dict = WithNaN(literal);
    } catch (const py::error_already_set&) {
        return 0;  // not a literal (or nested deeper than Python reads)
    }
    std::string text;
    try {
        text = python::GridTextOf(dict);
    } catch (const py::builtin_exception&) {
        return 0;  // TypeError or ValueError naming the key: the refusal Python code sees
    }
    // The text made of a dict is always TOML: only its values may be refused.
    try {
        (void)toml::parse(text, std::string("grid"));
    } catch (const toml::parse_error& error) {
        std::fprintf(stderr, "a dict gave text that is not TOML:\n%s\n%s\n", text.c_str(), error.what());
        std::abort();
    }
    scan::ScanGrid grid;
    try {
        grid = python::ReadGridDict(dict);
    } catch (const scan::GridError& error) {
        fuzz::CheckGridError(error);
        // Every problem is named by its place in the dict, never by a line of the text.
        for (const std::string& problem : error.Problems()) {
            if (std::regex_search(problem, std::regex("^grid:[0-9]+:[0-9]+:"))) {
                std::fprintf(stderr, "a problem of a dict is placed in its text:\n%s\n%s\n", problem.c_str(), text.c_str());
                std::abort();
            }
        }
        return 0;
    }
    fuzz::UseGrid(grid, fuzz::ScratchDirectory());
    return 0;
}
