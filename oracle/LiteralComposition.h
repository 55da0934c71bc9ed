#pragma once

#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/RunResult.h"
#include "core/SimulationParameters.h"

// The composition run exactly as the model states it, step by step and loop by loop, with every
// window counted afresh. Slow; kept as the reference that the fast core must equal to the bit,
// and as the baseline of the benchmark. Runs on a lattice built by RebuildLattice.
RunResult LiteralRunComposition(const SimulationParameters& p, double x, Lattice& lattice,
                                RandomGenerator& generator);

// Step 4 alone: draws points into the cholesterol grid until mChol are set; returns the number
// of attempts (pairs of draws) it took.
long long LiteralPlaceCholesterol(const SimulationParameters& p, int mChol, Lattice& lattice, RandomGenerator& generator);
