#pragma once

#include "core/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <string>

// What the simulation can run. Values beyond these would crash or never finish, so a run
// refuses them before it writes anything. Everything else runs as given, negative
// compositions and any critical mole fraction included.
enum class ParameterField { Nx, Ny, Dx, Dy, Xchol };

struct ParameterProblem {
    ParameterField field;
    std::string message;  // names the parameter, its value and what is allowed
};

// Largest lattice side: a random value of 32767 times (side - 1) must fit 32 bits.
constexpr std::int32_t kMaxLatticeSide = 65539;

// The first problem of the run that p describes, in the order Nx, Ny, Dx, Dy, composition;
// in sweep mode m_Xchol is not used and not checked.
std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p);

// Throws ParameterError with the message of the first problem.
void CheckParameters(const SimulationParameters& p);
