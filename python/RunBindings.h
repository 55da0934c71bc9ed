#pragma once

#include <pybind11/pybind11.h>

namespace python {

// raftmere.sweep, raftmere.picture and raftmere.restart_generator.
void BindRuns(pybind11::module_& module);

}  // namespace python
