#include "UnitRunner.h"

#include "CompositionPlacer.h"
#include "PrintfFormat.h"
#include "SimulationError.h"
#include "UniformPlacement.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

// Finishing a composition splits its Lo scan over the process's shared worker pool, which
// serves one caller at a time; the placements of other units go on meanwhile.
std::mutex& SharedPoolTurn() {
    static std::mutex turn;
    return turn;
}

void RunReplicate(const SimulationParameters& p, int replicate, CompositionPlacer& placer, Lattice& lattice,
                  const std::atomic<bool>& stop, UnitRecord& record) {
    thread_local PlacedComposition placed;
    PlacementBatch batch;
    for (int k = 0; k < CompositionCount(p); ++k) {
        if (stop.load()) throw UnitCancelled();
        placer.Place(p, CompositionOfStep(p, k), placed, batch);
        std::lock_guard turn(SharedPoolTurn());
        record.rows.push_back({replicate, FinishComposition(p, placed, lattice)});
    }
}

}  // namespace

UnitRecord RunUnit(const ScanGrid& grid, std::int64_t unit, Lattice& lattice, const std::atomic<bool>& stop) {
    const ScanUnit what = UnitAt(grid, unit);
    const SimulationParameters p = grid.Set(what.set);
    UnitRecord record{unit, {}};
    try {
        if (lattice.m_Nx != p.m_Nx || lattice.m_Ny != p.m_Ny || !lattice.IsBuilt()) RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        record.rows.reserve(static_cast<std::size_t>(CompositionCount(p) * what.replicateCount));
        // Replicate r of the original generator is the r-th run after start: one generator
        // from its first state, continued through the replicates.
        RandomGenerator generator;
        for (int r = what.firstReplicate; r < what.firstReplicate + what.replicateCount; ++r) {
            std::unique_ptr<CompositionPlacer> placer;
            if (grid.generator == PlacementGenerator::Pcg64) {
                placer = std::make_unique<UniformPlacer>(grid.seed, static_cast<std::uint64_t>(what.set),
                                                         static_cast<std::uint64_t>(r));
            } else {
                placer = std::make_unique<OriginalPlacer>(generator);
            }
            RunReplicate(p, r, *placer, lattice, stop, record);
        }
    } catch (const std::bad_alloc&) {
        ReleaseLattice(lattice);
        throw LatticeError(FormatPrintf("not enough memory for a lattice of %d x %d points.", p.m_Nx, p.m_Ny));
    }
    return record;
}

UnitOutcome RunUnitCaught(const ScanGrid& grid, std::int64_t unit, Lattice& lattice, const std::atomic<bool>& stop) {
    UnitOutcome outcome;
    outcome.unit = unit;
    try {
        outcome.record = RunUnit(grid, unit, lattice, stop);
    } catch (const UnitCancelled&) {
    } catch (const std::exception& error) {
        outcome.failure = error.what();
        if (outcome.failure.empty()) outcome.failure = "unknown failure";
    }
    return outcome;
}
