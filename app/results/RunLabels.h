#pragma once

#include "core/SimulationParameters.h"

#include <string>
#include <vector>

// Labels that tell runs apart by the parameters in which they differ from one another:
// "Dx = Dy = 7, Xcrit = 0.30". Nx and Ny, and Dx and Dy, are joined when they are equal; Xchol
// counts for picture runs only, which are marked "picture". Runs with the same label, and runs
// when nothing differs, are told apart by their numbers ("run 3").
struct LabelledRun {
    int number;
    SimulationParameters parameters;
};
std::vector<std::string> RunLabels(const std::vector<LabelledRun>& runs);

// A parameter's value as a label shows it: whole numbers as such, fractions with at least two
// decimals (0.30, 1.223).
std::string LabelValue(double value);
