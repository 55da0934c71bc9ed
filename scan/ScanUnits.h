#pragma once

#include "core/LoDomains.h"
#include "core/RunResult.h"
#include "scan/ScanGrid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// "set 3 (dx = 7, xcrit = 0.35)", the parameters that vary across the grid; with pcg64 the
// replicate too.
std::string DescribeUnit(const ScanGrid& grid, std::int64_t unit);

// Shard i of n (from 1) takes every n-th unit, beginning with unit i - 1, so that costly
// corners of the grid are shared out.
struct Shard {
    int index = 1;
    int count = 1;
    bool Holds(std::int64_t unit) const { return unit % count == index - 1; }
};

// One composition of one replicate.
struct ScanRow {
    int replicate = 1;
    RunResult result;
    std::optional<DomainStats> domains;  // with domains = true
};

// What a finished unit leaves: its rows in order of replicate, then composition.
struct UnitRecord {
    std::int64_t unit = 0;
    std::vector<ScanRow> rows;
};

// One line of text, exact (every double in its shortest form that reads back the same), so
// that results stored and read again give the same files as results never stored.
std::string EncodeUnitRecord(const UnitRecord& record);
// Nothing when the line is not a whole record (a write cut short by a crash, say).
std::optional<UnitRecord> DecodeUnitRecord(std::string_view line);

}  // namespace scan
