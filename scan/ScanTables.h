#pragma once

#include "core/RunResult.h"
#include "scan/ScanGrid.h"
#include "scan/ScanStatistics.h"
#include "scan/ScanUnits.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scan {

// Where the tables read the finished units from: one scan's store, or the stores of merged shards.
class UnitRowSource {
public:
    virtual ~UnitRowSource() = default;
    virtual bool Finished(std::int64_t unit) const = 0;
    // Every row of a finished unit, in order; may be called more than once for a unit.
    virtual void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const = 0;
};

// A result column of runs.csv, and a value summarized per set and composition in summary.csv.
struct ResultColumn {
    const char* name;
    std::string (*format)(const RunResult&);
};
struct SummarizedValue {
    const char* name;
    double (*value)(const RunResult&);
};
const std::vector<ResultColumn>& ResultColumns();
const std::vector<SummarizedValue>& SummarizedValues();

struct CompositionSummary {
    double xc = 0.0;
    std::vector<SampleSummary> values;  // in SummarizedValues() order
};

struct SetSummary {
    std::int64_t set = 1;
    std::vector<CompositionSummary> compositions;
    SampleSummary halfLo;  // composition where mXLo first reaches 50 %, over the replicates that reach it
                           // (none in picture mode, which gives no curve)
};

inline constexpr double kHalfLoLevel = 50.0;

// Writes the tables as they are read, one set at a time: runs.csv (set, replicate, the ten
// parameters, the result columns; one row per set, replicate and composition) and summary.csv
// (set, the ten parameters, Xc, then n, mean, sd, se and the 95 % interval of each summarized
// value, then the same for the 50 % composition of the set, Xc50_...). Sets with no finished
// unit are left out. Memory grows with the compositions of a set, not with the scan.
class TableWriter {
public:
    using Emit = std::function<void(const std::string& text)>;
    TableWriter(const ScanGrid& grid, Emit runs, Emit summary);
    // Reads every unit of `set` from `source` (twice: for the means, then the deviations), emits
    // its rows, and returns its summary; nothing when none of its units finished.
    std::optional<SetSummary> WriteSet(std::int64_t set, const UnitRowSource& source);

private:
    const ScanGrid& m_Grid;
    Emit m_Runs;
    Emit m_Summary;
};

// The units of a set, first and last.
std::pair<std::int64_t, std::int64_t> UnitsOfSet(const ScanGrid& grid, std::int64_t set);

}  // namespace scan
