#pragma once

#include "Lattice.h"
#include "RandomGenerator.h"
#include "RunResult.h"
#include "SimulationParameters.h"

// The composition run exactly as the model states it, step by step and loop by loop, with every
// window counted afresh. Slow; kept as the reference that the fast core must equal to the bit,
// and as the baseline of the benchmark. Runs on a lattice built by RebuildLattice.
RunResult LiteralRunComposition(const SimulationParameters& p, double x, Lattice& lattice,
                                RandomGenerator& generator);
