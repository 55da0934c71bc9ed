#pragma once

#include "Lattice.h"
#include "SimulationParameters.h"

#include <cstdint>

struct LoCounts {
    std::int32_t nLo = 0;      // real points marked Lo
    std::int32_t mLoChol = 0;  // of those, the ones holding cholesterol
};

// The smallest window count c whose local mole fraction 2c / (Dx Dy + c) reaches Xcrit, computed
// with the exact double expression; Dx * Dy + 1 when no count does (Xcrit above 1 or NaN).
// The fraction grows with c, so a window is Lo exactly when its count reaches this.
std::int32_t SmallestLoCount(std::int32_t dx, std::int32_t dy, double xcrit);

// Slides the Dx by Dy window over every anchor of the real lattice, reading the cholesterol grid
// (halo filled), and writes the whole Lo grid: 1 at every point of every window whose local
// mole fraction reaches Xcrit, 0 everywhere else. Each window's count is exact (running sums
// instead of recounting), so the grid equals the one of the point-by-point scan.
LoCounts MarkLoWindows(const SimulationParameters& p, Lattice& lattice);
