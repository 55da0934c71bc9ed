#include "scan/ScanUnits.h"

#include "core/RunComposition.h"

std::int64_t UnitCount(const ScanGrid& grid) {
    return grid.generator == PlacementGenerator::Pcg64 ? grid.SetCount() * grid.replicates : grid.SetCount();
}

ScanUnit UnitAt(const ScanGrid& grid, std::int64_t unit) {
    if (grid.generator == PlacementGenerator::Pcg64) {
        return {unit / grid.replicates + 1, static_cast<int>(unit % grid.replicates) + 1, 1};
    }
    return {unit + 1, 1, grid.replicates};
}

std::int64_t RowsPerUnit(const ScanGrid& grid) {
    const std::int64_t compositions = grid.PictureMode() ? 1 : kSweepCompositionCount;
    return compositions * (grid.generator == PlacementGenerator::Pcg64 ? 1 : grid.replicates);
}

UnitRowBuilder::UnitRowBuilder(const ScanGrid& grid, std::int64_t unit)
    : m_Parameters(grid.Set(UnitAt(grid, unit).set)), m_Unit(UnitAt(grid, unit)),
      m_Points(LatticePointCount(m_Parameters)) {
    for (int k = 0; k < CompositionCount(m_Parameters); ++k) {
        RunResult placed;
        placed.Xc = CompositionOfStep(m_Parameters, k);
        placed.mChol = CholesterolCount(m_Points, placed.Xc);
        placed.mDPPC = (m_Points - placed.mChol) / 2;
        m_Placed.push_back(placed);
    }
}

bool UnitRowBuilder::Rebuild(std::int64_t row, StoredCounts counts, UnitRow& out) const {
    const auto compositions = static_cast<std::int64_t>(m_Placed.size());
    const RunResult& placed = m_Placed[static_cast<std::size_t>(row % compositions)];
    // What a scan of the lattice can count: Lo points of the real lattice, and of those the
    // ones holding cholesterol, no more than the molecules placed.
    const std::int32_t placedChol = placed.mChol > 0 ? placed.mChol : 0;
    if (counts.nLo < 0 || counts.nLo > m_Points || counts.mLoChol < 0 || counts.mLoChol > counts.nLo ||
        counts.mLoChol > placedChol) {
        return false;
    }
    out.replicate = m_Unit.firstReplicate + static_cast<int>(row / compositions);
    out.result = CompleteResult(m_Parameters, placed, {counts.nLo, counts.mLoChol});
    return true;
}
