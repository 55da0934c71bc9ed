#pragma once

#include "core/RunResult.h"
#include "scan/RunsTable.h"
#include "scan/ScanGrid.h"
#include "scan/ScanStatistics.h"
#include "scan/ScanUnits.h"

#include <cstdint>
#include <functional>
#include <optional>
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
// With domains = true both have the domain columns after the others (the rows then hold their
// domains), then the columns of percolation: spans_either and spans_both (a domain spans the
// lattice along x or y, along both), clusters_per_site (domains per lattice point) and
// mean_size_finite (DomainStats::MeanFiniteSize).
struct ResultColumn {
    std::string name;
    std::function<std::string(const UnitRow&, double latticePoints)> format;
};
struct SummarizedValue {
    std::string name;
    // NaN when the row cannot give it (mean_size without Lo points): left out of its statistics.
    std::function<double(const UnitRow&, double latticePoints)> value;
    bool domain = false;  // written after Xc50
    // A 0/1 value (spans_x, ...): its mean is the share of the replicates, its interval Wilson's.
    bool share = false;
};
std::vector<ResultColumn> ResultColumns(const ScanGrid& grid);
std::vector<SummarizedValue> SummarizedValues(const ScanGrid& grid);
// The place of a summarized value in SummarizedValues(grid).
std::size_t SummarizedValueIndex(const ScanGrid& grid, const std::string& name);

struct CompositionSummary {
    double xc = 0.0;
    std::vector<SampleSummary> values;  // in SummarizedValues(grid) order
};

struct SetSummary {
    std::int64_t set = 1;
    std::vector<CompositionSummary> compositions;
    // Composition where mXLo first reaches 50 %, over the replicates that reach it (none in
    // picture mode, which gives no curve); its interval is the bootstrap's (ThresholdBootstrap).
    SampleSummary halfLo;
    // With domains: the composition where a domain spanning the lattice (along x or y) first
    // appears in at least half of the replicates, interpolated as halfLo is, and its bootstrap
    // interval; NaN when it never does, or in picture mode.
    double spanningHalf = 0.0;
    double spanningHalfLow = 0.0;
    double spanningHalfHigh = 0.0;
};

inline constexpr double kHalfLoLevel = 50.0;
inline constexpr double kHalfSpanningLevel = 0.5;

// Writes the tables as they are read, one set at a time: runs.csv (set, replicate, the ten
// parameters, the result columns; one row per set, replicate and composition) and summary.csv
// (set, the ten parameters, Xc, then n, mean, sd, se and the 95 % interval of each summarized
// value, then the same for the 50 % composition of the set, Xc50_...; with domains, the same
// for each domain column, largest_share (the largest domain's share of the lattice in %) and
// the columns of percolation, then Xp50 and its interval, Xp50_ci95_low and Xp50_ci95_high).
// With domains = "distribution" also clusters.csv: set, Xc, a bin of domain sizes from
// size_at_least up to below size_below (powers of two, every bin up to the lattice's size) and
// n_s, the domains of the bin per lattice point, averaged over the replicates. Sets with no
// finished unit are left out. Memory grows with the compositions and replicates of a set (a bit
// each, for the bootstrap), not with the scan.
class TableWriter {
public:
    using Emit = std::function<void(const std::string& text)>;
    // `clusters` is only called with domains = "distribution".
    TableWriter(const ScanGrid& grid, Emit runs, Emit summary, Emit clusters = nullptr);
    // Reads every unit of `set` from `source` (twice: for the means, then the deviations), emits
    // its rows, and returns its summary; nothing when none of its units finished.
    std::optional<SetSummary> WriteSet(std::int64_t set, const UnitRowSource& source);

private:
    const ScanGrid& m_Grid;
    std::vector<ResultColumn> m_Columns;
    std::vector<SummarizedValue> m_Values;
    Emit m_Runs;
    Emit m_Summary;
    Emit m_Clusters;
};

// The units of a set, first and last.
std::pair<std::int64_t, std::int64_t> UnitsOfSet(const ScanGrid& grid, std::int64_t set);

}  // namespace scan
