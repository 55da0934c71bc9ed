#pragma once

#include "core/LoDomains.h"
#include "core/RunResult.h"
#include "scan/ScanGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scan {

// A unit is what one worker runs at a time. With the original generator it is one set with all
// its replicates, run one after the other from the generator's first state, as repeated runs of
// the desktop program are. With pcg64 it is one set and one replicate, each on a stream of its
// own. Units are numbered from 0.
struct ScanUnit {
    std::int64_t set = 1;        // from 1
    int firstReplicate = 1;      // from 1
    int replicateCount = 1;
};

std::int64_t UnitCount(const ScanGrid& grid);
ScanUnit UnitAt(const ScanGrid& grid, std::int64_t unit);

// Rows of every unit (each unit has as many): replicates times compositions, replicate by
// replicate, compositions in order.
std::int64_t RowsPerUnit(const ScanGrid& grid);

// "set 3 (dx = 7, xcrit = 0.35)", the parameters that vary across the grid; with pcg64 the
// replicate too.
std::string DescribeUnit(const ScanGrid& grid, std::int64_t unit);

// Shard i of n (from 1) takes every n-th unit, beginning with unit i - 1, so that costly
// corners of the grid are shared out.
struct Shard {
    // The most shards a scan is split into: what --shard takes, and what a journal may name.
    static constexpr int kMostShards = 1'000'000;
    int index = 1;
    int count = 1;
    bool Holds(std::int64_t unit) const { return unit % count == index - 1; }
    // Units of the grid this shard holds, and the place of a unit among them.
    std::int64_t UnitsOf(std::int64_t units) const { return units / count + (units % count > index - 1 ? 1 : 0); }
    std::int64_t PlaceOf(std::int64_t unit) const { return unit / count; }
};

// "2/8"
std::string ShardText(Shard shard);

// What one composition of a unit leaves that its parameters do not already say: the core's two
// counts, from which every other value of its RunResult follows exactly (CompleteResult), and
// with domains = true its Lo domains (their Lo points are nLo), with domains = "distribution"
// their sizes too. Stored as its first StoredRowBytes(grid) bytes: the domains only when the grid
// counts them, the sizes only when it keeps them, so that the rows of grids without them are
// what they have always been.
struct StoredRow {
    std::int32_t nLo = 0;
    std::int32_t mLoChol = 0;
    std::int32_t domains = 0;
    std::int32_t largest = 0;
    std::int64_t sizeSquares = 0;
    std::uint32_t spans = 0;  // kSpansX | kSpansY
    std::array<std::int32_t, DomainStats::kSizeBins> sizeBins{};  // DomainStats::sizeBins
    static constexpr std::uint32_t kSpansX = 1, kSpansY = 2;
};
std::size_t StoredRowBytes(const ScanGrid& grid);
StoredRow StoredRowOf(const RunResult& result, const DomainStats* domains);

// A unit's rows as it computes them, a chunk at a time and in order: `firstRow` is the place of
// the chunk's first row in the unit.
using UnitRowsFn = std::function<void(std::int64_t firstRow, std::span<const StoredRow> rows)>;

struct UnitRow {
    int replicate = 1;
    RunResult result;
    std::optional<DomainStats> domains;  // with domains = true
};

// The rows of one unit rebuilt from their counts.
class UnitRowBuilder {
public:
    UnitRowBuilder(const ScanGrid& grid, std::int64_t unit);
    // Row `row` as the simulation gave it; false when the counts are ones the simulation cannot
    // give (more Lo points than the lattice has, a largest domain bigger than all of them, say).
    bool Rebuild(std::int64_t row, const StoredRow& stored, UnitRow& out) const;

private:
    bool DomainsPossible(const StoredRow& stored) const;
    bool SizesPossible(const StoredRow& stored) const;

    SimulationParameters m_Parameters;
    ScanUnit m_Unit;
    bool m_Domains = false;
    bool m_Sizes = false;
    std::int32_t m_Points = 0;
    std::vector<RunResult> m_Placed;  // per composition: Xc, mChol and mDPPC
};

}  // namespace scan
