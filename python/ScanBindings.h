#pragma once

#include <pybind11/pybind11.h>

namespace python {

// raftmere.scan and raftmere.read_scan.
void BindScans(pybind11::module_& module);

}  // namespace python
