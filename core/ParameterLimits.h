#pragma once

#include "core/ParameterTable.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <string>

// What the simulation can run. Values beyond these would crash or never finish, so a run
// refuses them before it writes anything. Everything else runs as given, negative
// compositions, windows of no points and any critical mole fraction included.

struct ParameterProblem {
    ParameterField field;
    std::string message;  // names the parameter, its value and what is allowed
};

// The first problem of the run that p describes, in the order Nx, Ny (their limits in the
// parameter table), the lattice's size, Dx, Dy against the halo, the composition; in sweep
// mode m_Xchol is not used and not checked.
std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p);

// The first problem of parameters a user gives (the command line, a scan grid, the notebook):
// each value against its limits in the parameter table, in the table's order, then what
// FindParameterProblem finds. Stricter than a run: a window of no points runs, but measures
// nothing.
std::optional<ParameterProblem> FindGivenParameterProblem(const SimulationParameters& p);

// The problem, if any, of running composition x on the lattice of p (whose size is valid): x
// must be finite and below 2, and its cholesterol must find room on the points the placement
// can reach.
std::optional<std::string> FindCompositionProblem(const SimulationParameters& p, double x);

// Throws ParameterError with the message of the first problem.
void CheckParameters(const SimulationParameters& p);
