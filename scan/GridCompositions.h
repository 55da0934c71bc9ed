#pragma once

#include "core/ParameterLimits.h"
#include "core/SimulationParameters.h"

#include <optional>
#include <string>
#include <vector>

namespace scan {

// The compositions of a sweep that the grid's xc key leaves as they are: the 51 of the data
// file, k * 0.01 for k = 0 to 50, the very doubles a run of the desktop program uses.
std::vector<double> DataFileCompositions();

// What is wrong with an xc list on its own, each problem a sentence: values must increase, be
// at least 0 and below 2. Empty when nothing is.
std::vector<std::string> CompositionListProblems(const std::vector<double>& xc);

// Whether the cholesterol of every composition of an increasing, non-negative list finds room on
// the lattice of p (the largest tells); the problem names the composition.
std::optional<ParameterProblem> FindCompositionListProblem(const SimulationParameters& p, const std::vector<double>& xc);

}  // namespace scan
