#pragma once

#include "core/CholesterolPlacement.h"
#include "core/CompositionScan.h"
#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/RunResult.h"
#include "core/SimulationParameters.h"
#include "core/WorkerPool.h"

#include <cstdint>
#include <memory>

// mChol for composition x on N points: N * x / (2 - x) + 0.5, truncated, in double precision.
// Only defined for compositions that CheckComposition accepts.
std::int32_t CholesterolCount(std::int32_t n, double x);

// One composition on a lattice built for p.m_Nx by p.m_Ny: clear, count molecules, reseed,
// place cholesterol, copy the halo, mark Lo windows, count. Afterwards the lattice holds the
// composition's cholesterol and Lo marks. Results equal the step-by-step algorithm to the bit.
// Throws LatticeError when the placement can never finish (the generator has gone through its
// whole period).
RunResult RunComposition(const SimulationParameters& p, double x, Lattice& lattice,
                         RandomGenerator& generator);

// The same composition in two steps: the placement, which alone uses the generator, and the
// rest, which only reads what the placement left. A sweep places the next composition while
// it finishes the current one (CompositionSeries).
struct PlacedComposition {
    RunResult result;  // Xc, mChol and mDPPC set
    OccupancyBits bits;
};
// What every placement does first: empty bits, and the result's Xc, mChol and mDPPC.
void StartComposition(const SimulationParameters& p, double x, PlacedComposition& placed);
// Starts composition x with the 15-bit generator: StartComposition, the reseed, and the rounds
// of the placement (BeginPlacement).
std::unique_ptr<PlacementRounds> BeginComposition(const SimulationParameters& p, double x, RandomGenerator& generator,
                                                  PlacedComposition& placed, PlacementBatch& batch, int threads);
// The whole placement of composition x on the calling thread.
void PlaceComposition(const SimulationParameters& p, double x, RandomGenerator& generator, PlacedComposition& placed);
// The rest on the pool's threads; with `domains`, the Lo domains too, labelled in the same pass.
RunResult FinishComposition(const SimulationParameters& p, const PlacedComposition& placed, Lattice& lattice,
                            WorkerPool& pool = SharedWorkerPool(), DomainStats* domains = nullptr);
// The result from the placed composition and the counts of its scan.
RunResult CompleteResult(const SimulationParameters& p, const RunResult& placed, const LoCounts& counts);
