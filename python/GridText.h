#pragma once

#include "scan/ScanGrid.h"

#include <pybind11/pybind11.h>

#include <string>

namespace python {

// The TOML text of a grid given as a dict (numbers, texts, booleans, lists and dicts as TOML
// has them; NumPy's arrays and scalars as the lists and numbers they hold), so that the grid is
// read, checked and described exactly as a grid file is. Raises TypeError for a value TOML
// cannot hold, naming its key and place ("the grid's dx[2] ...").
std::string GridTextOf(const pybind11::dict& grid);

// The grid a dict describes, read from GridTextOf's text. The GridError of a grid with problems
// names each by the dict's key and the place in it ("dx[2]: ...", "xcrit.from: ...", "grid: ..."
// for the grid as a whole), not by a line of a text the caller never wrote.
scan::ScanGrid ReadGridDict(const pybind11::dict& grid);

}  // namespace python
