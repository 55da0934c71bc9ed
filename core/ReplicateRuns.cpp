/*
 * Runs a range of replicates one after another on one shared lattice. Each replicate gets a fresh
 * placer and a CompositionSeries, which the caller's callback then drives. The first overload
 * takes the run's own compositions from CompositionsOfRun and forwards to the second, so both
 * behave alike.
 */
#include "core/ReplicateRuns.h"

#include "core/SimulationError.h"
#include "core/UniformPlacement.h"

#include <memory>
#include <new>

void RunReplicates(const SimulationParameters& p, Lattice& lattice, WorkerPool& pool,
                   const ReplicatePlacement& placement, int first, int count,
                   const std::function<void(int replicate, CompositionSeries& series)>& each) {
    RunReplicates(p, CompositionsOfRun(p), lattice, pool, placement, first, count, each);
}

void RunReplicates(const SimulationParameters& p, const std::vector<double>& compositions, Lattice& lattice,
                   WorkerPool& pool, const ReplicatePlacement& placement, int first, int count,
                   const std::function<void(int replicate, CompositionSeries& series)>& each) {
    try {
        // The lattice is rebuilt only when its shape differs from p or it was never built, so
        // repeated calls with the same p reuse it.
        if (lattice.m_Nx != p.m_Nx || lattice.m_Ny != p.m_Ny || !lattice.IsBuilt()) RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        for (int r = first; r < first + count; ++r) {
            std::unique_ptr<CompositionPlacer> placer;
            // With Pcg64, each replicate's stream is keyed on r, so replicate 3 gets the same
            // placements whether it runs first or third. With Original, every placer wraps the
            // same generator, which continues from where the previous replicate left off.
            if (placement.generator == PlacementGenerator::Pcg64) {
                placer = std::make_unique<UniformPlacer>(placement.seed, placement.set, static_cast<std::uint64_t>(r));
            } else {
                placer = std::make_unique<OriginalPlacer>(*placement.original);
            }
            CompositionSeries series(p, compositions, lattice, *placer, pool);
            each(r, series);
        }
    } catch (const std::bad_alloc&) {
        ReleaseLattice(lattice);
        throw LatticeMemoryError(LatticeMemoryMessage(p.m_Nx, p.m_Ny));
    }
}
