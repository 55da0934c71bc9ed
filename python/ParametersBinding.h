#pragma once

#include "core/SimulationParameters.h"

#include <pybind11/pybind11.h>

namespace python {

// raftmere.Parameters: a checked, unchangeable record of the parameters of a run (sweep mode).
struct PythonParameters {
    SimulationParameters record;
};

void BindParameters(pybind11::module_& module);

}  // namespace python
