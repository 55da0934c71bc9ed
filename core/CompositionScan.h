#pragma once

#include "Lattice.h"
#include "SimulationParameters.h"

#include <cstdint>

struct LoCounts {
    std::int32_t nLo = 0;      // real points marked Lo
    std::int32_t mLoChol = 0;  // of those, the ones holding cholesterol
};

// Slides the Dx by Dy window over every anchor of the real lattice, reading the cholesterol grid
// (halo filled), and writes the whole Lo grid: 1 at every point of every window whose local
// mole fraction reaches Xcrit, 0 everywhere else. Each window's count is exact (running sums
// instead of recounting), so the grid equals the one of the point-by-point scan.
LoCounts MarkLoWindows(const SimulationParameters& p, Lattice& lattice);
