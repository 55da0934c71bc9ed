/*
 * Builds the CSV text of a scan's tables and passes it to the caller's emit functions. The
 * constructor emits the headers. WriteSet reads one set's finished units twice from a
 * UnitRowSource and emits its runs, summary and cluster rows. SummarizedValues fixes the order of
 * the summarized values, which the header and every summary row both follow. The t interval of the
 * 50 % crossing and the Xp50 interval come from the bootstrap functions, and 0/1 values get Wilson
 * intervals.
 */
#include "scan/ScanTables.h"

#include "format/PrintfFormat.h"
#include "scan/ThresholdBootstrap.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace scan {

namespace {

std::string ParameterFields(const ScanGrid& grid, std::int64_t set) {
    std::string text;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        // Only parameters with a grid key get a field.
        if (!kParameters[i].gridKey.empty()) text.append(",").append(FormatMeant(grid.ValueOf(set, i)));
    }
    return text;
}

std::string SummaryFields(const SampleSummary& s) {
    std::string text;
    // Fields follow kSummaryStatistics, the same order SummaryColumns names them in.
    for (const SummaryStatistic& statistic : kSummaryStatistics) text.append(",").append(statistic.format(s));
    return text;
}

std::string SummaryColumns(const std::string& name) {
    std::string text;
    for (const SummaryStatistic& statistic : kSummaryStatistics) {
        // Example: "mXLo" gives ",mXLo_n,mXLo_mean,mXLo_sd,mXLo_se,mXLo_ci95_low,mXLo_ci95_high".
        text.append(",").append(name).append("_").append(statistic.name);
    }
    return text;
}

// The domains of a row, or none for a grid without them (whose domain columns are not shown).
const DomainStats& DomainsOf(const UnitRow& row) {
    // The empty stats are static, so the reference outlives the call.
    static const DomainStats none;
    return row.domains ? *row.domains : none;
}

// The runs text is emitted once it passes 1 MiB, so a large set does not hold all its rows.
constexpr std::size_t kFlushBytes = 1 << 20;

// The rows of clusters.csv of a set: per composition and bin the domains counted over its
// replicates, per replicate and lattice point.
std::string ClusterRows(std::int64_t set, const SetSummary& summary, const std::vector<std::int64_t>& counts,
                        std::size_t bins, std::size_t replicates, double latticePoints) {
    std::string text;
    for (std::size_t k = 0; k < summary.compositions.size(); ++k) {
        const std::string lead = std::to_string(set) + "," + FormatMeant(summary.compositions[k].xc) + ",";
        for (std::size_t b = 0; b < bins; ++b) {
            // Counts are summed over replicates, so dividing by replicates and points averages
            // them; 30 domains over 10 replicates on 100 points give 0.03.
            const double perSite = static_cast<double>(counts[k * bins + b]) / static_cast<double>(replicates) / latticePoints;
            // Bin b holds sizes from 2^b up to below 2^(b+1); b = 3 writes 8 and 16.
            text.append(lead).append(std::to_string(std::int64_t{1} << b)).append(",");
            text.append(std::to_string(std::int64_t{2} << b)).append(",").append(FormatShortest(perSite)).append("\n");
        }
    }
    return text;
}

// The bins of clusters.csv: every power of two up to the lattice's points.
std::size_t SizeBinsOf(double latticePoints) {
    std::size_t bins = 1;
    while (bins < DomainStats::kSizeBins && std::ldexp(1.0, static_cast<int>(bins)) <= latticePoints) ++bins;
    return bins;
}

}  // namespace

// This order sets the statistic columns of summary.csv.
const std::array<SummaryStatistic, 6> kSummaryStatistics{{
    {"n", [](const SampleSummary& s) { return std::to_string(s.n); }},
    {"mean", [](const SampleSummary& s) { return FormatShortest(s.mean); }},
    {"sd", [](const SampleSummary& s) { return FormatShortest(s.sd); }},
    {"se", [](const SampleSummary& s) { return FormatShortest(s.se); }},
    {"ci95_low", [](const SampleSummary& s) { return FormatShortest(s.ciLow); }},
    {"ci95_high", [](const SampleSummary& s) { return FormatShortest(s.ciHigh); }},
}};

std::vector<SummarizedValue> SummarizedValues(const ScanGrid& grid, ResultColumnTable columns) {
    std::vector<SummarizedValue> values;
    // largest_share reads row.domains directly, so it is only ever added for grids with domains.
    const auto addLargestShare = [&] {
        values.push_back({"largest_share",
                          [](const UnitRow& row, double points) { return 100.0 * row.domains->largest / points; }, true});
    };
    // Without domains the flag starts true, so largest_share is never added.
    bool largestShareAdded = !grid.domains;
    for (const ResultColumn& column : columns) {
        // Columns with no summary, or not shown for this grid's domain setting, are left out.
        if (column.summary == ColumnSummary::None || !Shows(column, grid.domains)) continue;
        // largest_share goes just before the first percolation column.
        if (column.group == ColumnGroup::Percolation && !largestShareAdded) {
            addLargestShare();
            largestShareAdded = true;
        }
        values.push_back({std::string(column.name),
                          [&column](const UnitRow& row, double points) {
                              return column.value(row.result, DomainsOf(row), points);
                          },
                          column.group == ColumnGroup::Domains || column.group == ColumnGroup::Percolation,
                          column.summary == ColumnSummary::Share});
    }
    // With domains but no percolation column shown, largest_share goes last.
    if (!largestShareAdded) addLargestShare();
    return values;
}

std::size_t SummarizedValueIndex(const ScanGrid& grid, const std::string& name) {
    const std::vector<SummarizedValue> values = SummarizedValues(grid);
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (values[v].name == name) return v;
    }
    // An unknown name is a logic error, not a data error.
    throw std::logic_error("no summarized value " + name);
}

std::pair<std::int64_t, std::int64_t> UnitsOfSet(const ScanGrid& grid, std::int64_t set) {
    // With Pcg64 a set spans `replicates` consecutive units; with 4 replicates, set 3 is units 8
    // to 11. Otherwise each set is one unit.
    if (grid.generator == PlacementGenerator::Pcg64) {
        const std::int64_t first = (set - 1) * grid.replicates;
        return {first, first + grid.replicates - 1};
    }
    return {set - 1, set - 1};
}

TableWriter::TableWriter(const ScanGrid& grid, Emit runs, Emit summary, Emit clusters, ResultColumnTable columns)
    : m_Grid(grid), m_Columns(columns), m_Values(SummarizedValues(grid, columns)), m_Runs(std::move(runs)),
      m_Summary(std::move(summary)), m_Clusters(grid.sizeDistribution ? std::move(clusters) : nullptr) {
    m_Runs(RunsCsvHeader(m_Columns, grid.domains));
    // Header order: values not in the domain group, then Xc50, then domain values, then Xp50 with
    // domains, as in every row.
    std::string header = "set" + ParameterColumns() + ",Xc";
    for (const SummarizedValue& value : m_Values) {
        if (!value.domain) header += SummaryColumns(value.name);
    }
    header += SummaryColumns("Xc50");
    for (const SummarizedValue& value : m_Values) {
        if (value.domain) header += SummaryColumns(value.name);
    }
    m_Summary(header + (grid.domains ? ",Xp50,Xp50_ci95_low,Xp50_ci95_high\n" : "\n"));
    if (m_Clusters) m_Clusters("set,Xc,size_at_least,size_below,n_s\n");
}

std::optional<SetSummary> TableWriter::WriteSet(std::int64_t set, const UnitRowSource& source) {
    const auto [firstUnit, lastUnit] = UnitsOfSet(m_Grid, set);
    bool any = false;
    // A set is written when at least one of its units finished.
    for (std::int64_t unit = firstUnit; unit <= lastUnit; ++unit) any = any || source.Finished(unit);
    if (!any) return std::nullopt;

    const SimulationParameters p = m_Grid.Set(set);
    const double points = static_cast<double>(LatticePointCount(p));
    const std::size_t compositions = m_Grid.CompositionsPerSet();
    const std::size_t valueCount = m_Values.size();
    // Each composition and value gets its own summary, at k * valueCount + v.
    std::vector<TwoPassSummary> values(compositions * valueCount);
    TwoPassSummary halfLo;
    std::vector<double> crossings;  // each replicate's 50 % composition, NaN where it has none
    std::vector<double> xc(compositions), lo(compositions);
    ReplicateFlags spanning(compositions);  // a domain spans the lattice along x or y
    // With no clusters, bins is 0, so the size loops do nothing.
    const std::size_t bins = m_Clusters ? SizeBinsOf(points) : 0;
    std::vector<std::int64_t> sizeCounts(compositions * bins);
    SetSummary summary;
    summary.set = set;
    summary.compositions.resize(compositions);

    const std::string parameters = ParameterFields(m_Grid, set);
    std::string runs;
    // Both passes see the rows in the same order: units, then replicates, then compositions.
    for (const bool first : {true, false}) {
        std::size_t k = 0;
        for (std::int64_t unit = firstUnit; unit <= lastUnit; ++unit) {
            if (!source.Finished(unit)) continue;
            source.ForEachRow(unit, [&](const UnitRow& row) {
                const RunResult& r = row.result;
                for (std::size_t v = 0; v < valueCount; ++v) {
                    const double value = m_Values[v].value(row, points);
                    // NaN values are skipped, so n can differ between values of the same
                    // composition.
                    if (std::isnan(value)) continue;
                    first ? values[k * valueCount + v].First(value) : values[k * valueCount + v].Second(value);
                }
                xc[k] = r.Xc;
                lo[k] = r.mXLo;
                if (first) {
                    summary.compositions[k].xc = r.Xc;
                    // Each replicate is counted once, at its first composition.
                    if (k == 0) spanning.AddReplicate();
                    if (row.domains && (row.domains->spansX || row.domains->spansY)) spanning.Set(k);
                    // row.domains is read only when bins > 0, which needs a size-distribution
                    // grid.
                    for (std::size_t b = 0; b < bins; ++b) sizeCounts[k * bins + b] += row.domains->sizeBins[b];
                    runs.append(std::to_string(set)).append(",").append(std::to_string(row.replicate)).append(parameters);
                    runs.append(ColumnFields(m_Columns, m_Grid.domains, r, DomainsOf(row), points)).append("\n");
                    if (runs.size() > kFlushBytes) {
                        m_Runs(runs);
                        runs.clear();
                    }
                }
                // k counts compositions within a replicate, so rows must come in complete
                // replicates.
                if (++k < compositions) return;
                k = 0;
                // A picture gives one composition: no curve, so nothing to cross.
                if (compositions < 2) return;
                const auto crossing = FirstCrossing(xc, lo, kHalfLoLevel);
                // Replicates that never cross are left out of the halfLo statistics but are kept
                // as NaN in crossings for the bootstrap.
                if (crossing) first ? halfLo.First(*crossing) : halfLo.Second(*crossing);
                if (first) crossings.push_back(crossing ? *crossing : std::numeric_limits<double>::quiet_NaN());
            });
        }
        if (first) {
            // The means are fixed before the second pass measures deviations from them.
            for (TwoPassSummary& value : values) value.StartSecond();
            halfLo.StartSecond();
        }
    }
    // The runs text not yet flushed is emitted here, even when it is empty.
    m_Runs(runs);

    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    summary.halfLo = halfLo.Result();
    // The t interval of halfLo is replaced by the bootstrap interval over every replicate's
    // crossing.
    const BootstrapInterval halfLoInterval = BootstrapMean(crossings, set);
    summary.halfLo.ciLow = halfLoInterval.low;
    summary.halfLo.ciHigh = halfLoInterval.high;
    summary.spanningHalf = summary.spanningHalfLow = summary.spanningHalfHigh = kNone;
    // Xp50 needs domains and a curve; otherwise it stays NaN.
    if (m_Grid.domains && compositions > 1) {
        if (auto crossing = FirstCrossing(xc, spanning.Shares(), kHalfSpanningLevel)) summary.spanningHalf = *crossing;
        const BootstrapInterval interval = BootstrapShareCrossing(spanning, xc, kHalfSpanningLevel, set);
        summary.spanningHalfLow = interval.low;
        summary.spanningHalfHigh = interval.high;
    }
    const std::string lead = std::to_string(set) + parameters;
    const std::string halfLoFields = SummaryFields(summary.halfLo);
    std::string text;
    for (std::size_t k = 0; k < compositions; ++k) {
        CompositionSummary& c = summary.compositions[k];
        text.append(lead).append(",").append(FormatMeant(c.xc));
        for (std::size_t v = 0; v < valueCount; ++v) {
            SampleSummary value = values[k * valueCount + v].Result();
            if (m_Values[v].share && value.n > 0) {
                // The mean of a 0/1 value times n gives the count of successes: a mean of 0.3 over
                // 10 replicates gives 3 of 10 for Wilson.
                const ShareInterval interval = WilsonInterval(std::llround(value.mean * value.n), value.n);
                value.ciLow = interval.low;
                value.ciHigh = interval.high;
            }
            c.values.push_back(value);
        }
        for (std::size_t v = 0; v < valueCount; ++v) {
            if (!m_Values[v].domain) text.append(SummaryFields(c.values[v]));
        }
        // The Xc50 fields are the set's and repeat on each composition row.
        text.append(halfLoFields);
        for (std::size_t v = 0; v < valueCount; ++v) {
            if (m_Values[v].domain) text.append(SummaryFields(c.values[v]));
        }
        if (m_Grid.domains) {
            // Xp50 and its bounds repeat on each composition row.
            for (double value : {summary.spanningHalf, summary.spanningHalfLow, summary.spanningHalfHigh}) {
                text.append(",").append(FormatShortest(value));
            }
        }
        text.append("\n");
    }
    m_Summary(text);
    // The replicate count for n_s comes from the spanning flags, which count each replicate once.
    if (m_Clusters) m_Clusters(ClusterRows(set, summary, sizeCounts, bins, spanning.Replicates(), points));
    return summary;
}

}  // namespace scan
