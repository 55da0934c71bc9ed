#include "scan/UnitRunner.h"

#include "core/CompositionPlacer.h"
#include "core/CompositionSeries.h"
#include "format/PrintfFormat.h"
#include "core/SimulationError.h"
#include "core/UniformPlacement.h"

#include <memory>
#include <new>

namespace scan {

namespace {

void RunReplicate(const SimulationParameters& p, bool domains, int replicate, CompositionPlacer& placer,
                  UnitWorkspace& workspace, const std::atomic<bool>& stop, UnitRecord& record) {
    CompositionSeries series(p, workspace.lattice, placer, workspace.pool);
    for (int k = 0; k < series.Count(); ++k) {
        if (stop.load()) throw UnitCancelled();
        if (domains) {
            DomainStats counted;
            const RunResult result = series.Next(counted);
            record.rows.push_back({replicate, result, counted});
        } else {
            record.rows.push_back({replicate, series.Next(), std::nullopt});
        }
    }
}

}  // namespace

UnitRecord RunUnit(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace, const std::atomic<bool>& stop) {
    const ScanUnit what = UnitAt(grid, unit);
    const SimulationParameters p = grid.Set(what.set);
    UnitRecord record{unit, {}};
    try {
        Lattice& lattice = workspace.lattice;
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
            RunReplicate(p, grid.domains, r, *placer, workspace, stop, record);
        }
    } catch (const std::bad_alloc&) {
        ReleaseLattice(workspace.lattice);
        throw LatticeError(FormatPrintf("not enough memory for a lattice of %d x %d points.", p.m_Nx, p.m_Ny));
    }
    return record;
}

UnitOutcome RunUnitCaught(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace,
                          const std::atomic<bool>& stop) {
    UnitOutcome outcome;
    outcome.unit = unit;
    try {
        outcome.record = RunUnit(grid, unit, workspace, stop);
    } catch (const UnitCancelled&) {
    } catch (const std::exception& error) {
        outcome.failure = error.what();
        if (outcome.failure.empty()) outcome.failure = "unknown failure";
    }
    return outcome;
}

}  // namespace scan
