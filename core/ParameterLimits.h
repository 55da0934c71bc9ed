#pragma once

#include "core/ParameterTable.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <string>

// What the simulation can run. Values beyond these would crash, never finish or measure
// nothing (a window of no points), so a run refuses them before it writes anything. Everything
// else runs as given, negative compositions and any critical mole fraction included.

struct ParameterProblem {
    ParameterField field;
    std::string message;  // names the parameter, its value and what is allowed
};

// The first problem of the run that p describes: each value against its limits in the order of
// the parameter table, then the lattice's size, the window against the halo and the
// composition; in sweep mode m_Xchol is not used and not checked.
std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p);

// Throws ParameterError with the message of the first problem.
void CheckParameters(const SimulationParameters& p);
