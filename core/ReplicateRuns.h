#pragma once

#include "core/CompositionPlacer.h"
#include "core/CompositionSeries.h"
#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"
#include "core/WorkerPool.h"

#include <cstdint>
#include <functional>
#include <vector>

// Where the replicates of a set take their placements from: with pcg64 replicate r the stream
// of (seed, set, r); with the original generator `original`, continued from one replicate to
// the next (replicate r of the original generator is the r-th run after its start).
struct ReplicatePlacement {
    PlacementGenerator generator = PlacementGenerator::Original;
    std::uint64_t seed = 0;
    std::uint64_t set = 1;
    RandomGenerator* original = nullptr;  // for PlacementGenerator::Original
};

// Runs replicates first, first + 1, ... (count of them) of `p` one after the other on `lattice`,
// built for p unless it already has that shape, handing each replicate's series to `each`,
// which asks it for its compositions. A lack of memory, for the lattice or the series' buffers,
// releases the lattice and throws LatticeMemoryError (LatticeMemoryMessage); whatever else the
// series or `each` throws passes through. Scans and the Python module run their replicates so.
void RunReplicates(const SimulationParameters& p, Lattice& lattice, WorkerPool& pool,
                   const ReplicatePlacement& placement, int first, int count,
                   const std::function<void(int replicate, CompositionSeries& series)>& each);
// The same over the given compositions instead of the run's own (a scan's xc).
void RunReplicates(const SimulationParameters& p, const std::vector<double>& compositions, Lattice& lattice,
                   WorkerPool& pool, const ReplicatePlacement& placement, int first, int count,
                   const std::function<void(int replicate, CompositionSeries& series)>& each);
