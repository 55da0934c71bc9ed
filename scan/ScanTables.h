#pragma once

#include "core/DomainTable.h"
#include "core/RunResult.h"
#include "scan/RunsTable.h"
#include "scan/ScanGrid.h"
#include "scan/ScanStatistics.h"
#include "scan/ScanUnits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scan {

// Gathers finished units by set, sets and replicates in order whatever order the units
// finished in; sets with no finished replicate are left out.
std::vector<SetResults> GatherSets(const ScanGrid& grid, const std::vector<UnitRecord>& records);

struct CompositionSummary {
    double xc = 0.0;
    SampleSummary mXLo;
    SampleSummary aveMolVol;
    // When domains are counted: each domain column over the replicates (mean_size over those
    // with Lo points), and the largest domain's share of the lattice's points, in %.
    std::array<SampleSummary, kDomainColumns.size()> domains{};
    SampleSummary largestShare;
};

struct SetSummary {
    std::int64_t set = 1;
    std::vector<CompositionSummary> compositions;
    SampleSummary halfLo;  // composition where mXLo first reaches 50 %, over the replicates that reach it
                           // (none in picture mode, which gives no curve)
    // When domains are counted: the composition where a domain spanning the lattice (along x or
    // y) first appears in at least half of the replicates, interpolated as halfLo is.
    std::optional<double> spanningHalf;
};

inline constexpr double kHalfLoLevel = 50.0;
inline constexpr double kHalfSpanningLevel = 0.5;

SetSummary SummarizeSet(const ScanGrid& grid, const SetResults& results);

// runs.csv of a scan (see RunsTable.h).
std::string FormatRunsCsv(const ScanGrid& grid, const std::vector<SetResults>& sets);

// summary.csv: set, the ten parameters, Xc, then n, mean, sd, se and the 95 % interval of
// mXLo and of AveMolVol, then the same for the 50 % composition of the set (Xc50_...); with
// domains, the same for each domain column and largest_share, then Xp50.
std::string FormatSummaryCsv(const ScanGrid& grid, const std::vector<SetSummary>& summaries);

// Both tables of a scan from its finished units, and the summaries they come from.
struct ScanTableTexts {
    std::string runsCsv;
    std::string summaryCsv;
    std::vector<SetSummary> summaries;
};
ScanTableTexts FormatScanTables(const ScanGrid& grid, const std::vector<UnitRecord>& records);

}  // namespace scan
