#pragma once

#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/RunResult.h"
#include "core/SimulationParameters.h"

#include <pcg_random.hpp>

// The composition run exactly as the model states it, step by step and loop by loop, with every
// window counted afresh. Slow; kept as the reference that the fast core must equal to the bit,
// and as the baseline of the benchmark. Runs on a lattice built by RebuildLattice.
RunResult LiteralRunComposition(const SimulationParameters& p, double x, Lattice& lattice,
                                RandomGenerator& generator);

// Step 4 alone: draws points into the cholesterol grid until mChol are set; returns the number
// of attempts (pairs of draws) it took.
long long LiteralPlaceCholesterol(const SimulationParameters& p, int mChol, Lattice& lattice, RandomGenerator& generator);

// The same with pcg64: each attempt is one bounded draw of a point among the Nx * Ny (pcg's own
// bounded draw, which skips the values that would favour the low points), then row and column.
long long LiteralPlaceCholesterolUniform(const SimulationParameters& p, int mChol, Lattice& lattice, pcg64& engine);
