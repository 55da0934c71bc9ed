#pragma once

#include "core/RunResult.h"
#include "scan/ScanGrid.h"
#include "scan/ScanStatistics.h"
#include "scan/ScanUnits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scan {

// The results of one set: its finished replicates in order, each with its compositions.
struct SetResults {
    std::int64_t set = 1;
    std::vector<int> replicateNumbers;
    std::vector<std::vector<RunResult>> replicates;
};

// Gathers finished units by set, sets and replicates in order whatever order the units
// finished in; sets with no finished replicate are left out.
std::vector<SetResults> GatherSets(const ScanGrid& grid, const std::vector<UnitRecord>& records);

struct CompositionSummary {
    double xc = 0.0;
    SampleSummary mXLo;
    SampleSummary aveMolVol;
};

struct SetSummary {
    std::int64_t set = 1;
    std::vector<CompositionSummary> compositions;
    SampleSummary halfLo;  // composition where mXLo first reaches 50 %, over the replicates that reach it
                           // (none in picture mode, which gives no curve)
};

inline constexpr double kHalfLoLevel = 50.0;

SetSummary SummarizeSet(const SetResults& results);

// runs.csv: set, replicate, the ten parameters, the ten result columns; one row per set,
// replicate and composition.
std::string FormatRunsCsv(const ScanGrid& grid, const std::vector<SetResults>& sets);

// summary.csv: set, the ten parameters, Xc, then n, mean, sd, se and the 95 % interval of
// mXLo and of AveMolVol, then the same for the 50 % composition of the set (Xc50_...).
std::string FormatSummaryCsv(const ScanGrid& grid, const std::vector<SetSummary>& summaries);

// Both tables of a scan from its finished units, and the summaries they come from.
struct ScanTableTexts {
    std::string runsCsv;
    std::string summaryCsv;
    std::vector<SetSummary> summaries;
};
ScanTableTexts FormatScanTables(const ScanGrid& grid, const std::vector<UnitRecord>& records);

}  // namespace scan
