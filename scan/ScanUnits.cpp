/*
 * Maps a scan grid's units to parameter sets and replicates, lays out the fixed-size rows stored
 * for each composition, and rebuilds full results from those rows. With Pcg64 a unit is one set
 * and one replicate. With any other generator a unit is one set with all its replicates, run one
 * after another. UnitRowBuilder works out each composition's placed cholesterol and DPPC counts
 * once per unit. Rebuild then checks every stored row against what the lattice allows before
 * completing a RunResult from it. How many bytes of a StoredRow are kept depends on whether the
 * grid counts domains or keeps their size distribution.
 */
#include "scan/ScanUnits.h"

#include "core/RunComposition.h"

#include <bit>
#include <cstring>

namespace scan {

// With Pcg64 every replicate of a set is its own unit: 10 sets and 4 replicates give 40 units,
// otherwise 10.
std::int64_t UnitCount(const ScanGrid& grid) {
    return grid.generator == PlacementGenerator::Pcg64 ? grid.SetCount() * grid.replicates : grid.SetCount();
}

ScanUnit UnitAt(const ScanGrid& grid, std::int64_t unit) {
    if (grid.generator == PlacementGenerator::Pcg64) {
        // Unit 6 with 4 replicates is set 6/4+1 = 2, replicate 6%4+1 = 3, one replicate long.
        return {unit / grid.replicates + 1, static_cast<int>(unit % grid.replicates) + 1, 1};
    }
    // Unit u is set u+1, and its rows run from replicate 1 through every replicate.
    return {unit + 1, 1, grid.replicates};
}

std::int64_t RowsPerUnit(const ScanGrid& grid) {
    const auto compositions = static_cast<std::int64_t>(grid.CompositionsPerSet());
    // With 5 compositions and 4 replicates, a Pcg64 unit has 5 rows and any other unit has 20.
    return compositions * (grid.generator == PlacementGenerator::Pcg64 ? 1 : grid.replicates);
}

std::string DescribeUnit(const ScanGrid& grid, std::int64_t unit) {
    const ScanUnit what = UnitAt(grid, unit);
    std::string text = grid.DescribeSet(what.set);
    if (grid.generator == PlacementGenerator::Pcg64) text += " replicate " + std::to_string(what.firstReplicate);
    return text;
}

std::size_t StoredRowBytes(const ScanGrid& grid) {
    // The kept bytes are a prefix of StoredRow: through sizeBins with a size distribution, which
    // therefore includes the domain fields, through spans with domains, and otherwise only the two
    // counts before `domains`.
    if (grid.sizeDistribution) return offsetof(StoredRow, sizeBins) + sizeof(StoredRow::sizeBins);
    return grid.domains ? offsetof(StoredRow, spans) + sizeof(StoredRow::spans) : offsetof(StoredRow, domains);
}

StoredRow StoredRowOf(const RunResult& result, const DomainStats* domains) {
    StoredRow row;
    row.nLo = result.nLo;
    row.mLoChol = result.mLoChol;
    if (domains) {
        row.domains = domains->domains;
        row.largest = domains->largest;
        row.sizeSquares = domains->sizeSquares;
        // The two booleans are packed as bits 1 and 2; DomainsPossible refuses any other bit.
        row.spans = (domains->spansX ? StoredRow::kSpansX : 0) | (domains->spansY ? StoredRow::kSpansY : 0);
        row.sizeBins = domains->sizeBins;
    }
    return row;
}

UnitRowBuilder::UnitRowBuilder(const ScanGrid& grid, std::int64_t unit)
    : m_Parameters(grid.Set(UnitAt(grid, unit).set)), m_Unit(UnitAt(grid, unit)), m_Domains(grid.domains),
      m_Sizes(grid.sizeDistribution), m_Points(LatticePointCount(m_Parameters)) {
    for (double x : grid.CompositionsOf(m_Parameters)) {
        RunResult placed;
        placed.Xc = x;
        placed.mChol = CholesterolCount(m_Points, placed.Xc);
        // The lattice points left after cholesterol are halved with integer division, so 101 left
        // points give 50 DPPC.
        placed.mDPPC = (m_Points - placed.mChol) / 2;
        m_Placed.push_back(placed);
    }
}

bool UnitRowBuilder::SizesPossible(const StoredRow& stored) const {
    // Every domain in one bin, none above the largest's, which holds one at least.
    if (stored.largest < 0) return false;
    std::int64_t counted = 0;
    for (std::size_t k = 0; k < stored.sizeBins.size(); ++k) {
        const std::int32_t n = stored.sizeBins[k];
        const bool aboveLargest = stored.largest < (std::int64_t{1} << k);
        if (n < 0 || (aboveLargest && n != 0)) return false;
        counted += n;
    }
    // Largest 5 has bit_width 3, so it belongs in bin 2 (sizes 4 to 7). Bin 3 and above (largest <
    // 8) must be empty, bin 2 must hold at least one domain, and the bins must add up to
    // `domains`.
    return counted == stored.domains &&
           (stored.largest == 0 || stored.sizeBins[static_cast<std::size_t>(std::bit_width(static_cast<std::uint32_t>(stored.largest))) - 1] > 0);
}

bool UnitRowBuilder::DomainsPossible(const StoredRow& stored) const {
    const std::int64_t lo = stored.nLo, domains = stored.domains, largest = stored.largest;
    if ((stored.spans & ~(StoredRow::kSpansX | StoredRow::kSpansY)) != 0) return false;
    if (m_Sizes && !SizesPossible(stored)) return false;
    // With no Lo points every domain field must be zero. Otherwise, with lo = 10 and largest = 4,
    // there must be 3 to 7 domains, and sizeSquares must lie in 22..40.
    if (lo == 0) return domains == 0 && largest == 0 && stored.sizeSquares == 0 && stored.spans == 0;
    // Every domain has a point at least and none more than the largest; a domain that spans
    // the lattice has a point in each of its rows (or columns).
    return largest >= 1 && largest <= lo && domains >= 1 && domains <= lo - largest + 1 && largest * domains >= lo &&
           stored.sizeSquares >= largest * largest + (lo - largest) && stored.sizeSquares <= largest * lo &&
           (!(stored.spans & StoredRow::kSpansX) || largest >= m_Parameters.m_Nx) &&
           (!(stored.spans & StoredRow::kSpansY) || largest >= m_Parameters.m_Ny);
}

bool UnitRowBuilder::Rebuild(std::int64_t row, const StoredRow& stored, UnitRow& out) const {
    const auto compositions = static_cast<std::int64_t>(m_Placed.size());
    // Rows run composition by composition within each replicate: with 5 compositions, row 12 is
    // composition 2 of replicate firstReplicate + 2.
    const RunResult& placed = m_Placed[static_cast<std::size_t>(row % compositions)];
    // What a scan of the lattice can count: Lo points of the real lattice, and of those the
    // ones holding cholesterol, no more than the molecules placed.
    const std::int32_t placedChol = placed.mChol > 0 ? placed.mChol : 0;
    // A refused row returns false before `out` is touched, so the caller still holds whatever it
    // had.
    if (stored.nLo < 0 || stored.nLo > m_Points || stored.mLoChol < 0 || stored.mLoChol > stored.nLo ||
        stored.mLoChol > placedChol || (m_Domains && !DomainsPossible(stored))) {
        return false;
    }
    out.replicate = m_Unit.firstReplicate + static_cast<int>(row / compositions);
    out.result = CompleteResult(m_Parameters, placed, {stored.nLo, stored.mLoChol});
    // Reset first so that a reused `out` does not carry the previous row's domains when the grid
    // counts none.
    out.domains.reset();
    if (m_Domains) {
        DomainStats& d = out.domains.emplace();
        d.loPoints = stored.nLo;
        d.domains = stored.domains;
        d.largest = stored.largest;
        d.sizeSquares = stored.sizeSquares;
        d.spansX = (stored.spans & StoredRow::kSpansX) != 0;
        d.spansY = (stored.spans & StoredRow::kSpansY) != 0;
        // Without a kept distribution, sizeBins stays at the value it gets from emplace.
        if (m_Sizes) d.sizeBins = stored.sizeBins;
    }
    return true;
}

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

}  // namespace scan
