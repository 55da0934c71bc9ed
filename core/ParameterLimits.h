#pragma once

#include "SimulationParameters.h"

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

// The problem, if any, of running composition x on the lattice of p (whose size is valid).
std::optional<std::string> FindCompositionProblem(const SimulationParameters& p, double x);

// Throws ParameterError with the message of the first problem.
void CheckParameters(const SimulationParameters& p);

// The number of distinct points the placement can draw: an index along an axis comes from
// one of 32768 random values.
std::int64_t PlaceablePointCount(std::int32_t nx, std::int32_t ny);

// Formats a double the way the messages show values ("%g", full stop, "nan" for NaN).
std::string FormatParameterValue(double value);
