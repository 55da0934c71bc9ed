#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace python {

// The TOML text of a grid given as a dict (numbers, texts, booleans, lists and dicts as TOML
// has them), so that the grid is read, checked and described exactly as a grid file is.
// Raises TypeError for a value TOML cannot hold.
std::string GridTextOf(const pybind11::dict& grid);

}  // namespace python
