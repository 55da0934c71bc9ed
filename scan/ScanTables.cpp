#include "scan/ScanTables.h"

#include "format/PrintfFormat.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace scan {

namespace {

std::string ParameterFields(const ScanGrid& grid, std::int64_t set) {
    std::string text;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (!kParameters[i].gridKey.empty()) text.append(",").append(FormatMeant(grid.ValueOf(set, i)));
    }
    return text;
}

std::string SummaryFields(const SampleSummary& s) {
    std::string text;
    for (const SummaryStatistic& statistic : kSummaryStatistics) text.append(",").append(statistic.format(s));
    return text;
}

std::string SummaryColumns(const std::string& name) {
    std::string text;
    for (const SummaryStatistic& statistic : kSummaryStatistics) {
        text.append(",").append(name).append("_").append(statistic.name);
    }
    return text;
}

// The domains of a row, or none for a grid without them (whose domain columns are not shown).
const DomainStats& DomainsOf(const UnitRow& row) {
    static const DomainStats none;
    return row.domains ? *row.domains : none;
}

constexpr std::size_t kFlushBytes = 1 << 20;

}  // namespace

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
    for (const ResultColumn& column : columns) {
        if (!column.summarized || !Shows(column, grid.domains)) continue;
        values.push_back({std::string(column.name),
                          [&column](const UnitRow& row, double) { return column.value(row.result, DomainsOf(row)); },
                          column.group == ColumnGroup::Domains});
    }
    if (grid.domains) {
        values.push_back({"largest_share",
                          [](const UnitRow& row, double points) { return 100.0 * row.domains->largest / points; }, true});
    }
    return values;
}

std::size_t SummarizedValueIndex(const ScanGrid& grid, const std::string& name) {
    const std::vector<SummarizedValue> values = SummarizedValues(grid);
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (values[v].name == name) return v;
    }
    throw std::logic_error("no summarized value " + name);
}

std::pair<std::int64_t, std::int64_t> UnitsOfSet(const ScanGrid& grid, std::int64_t set) {
    if (grid.generator == PlacementGenerator::Pcg64) {
        const std::int64_t first = (set - 1) * grid.replicates;
        return {first, first + grid.replicates - 1};
    }
    return {set - 1, set - 1};
}

TableWriter::TableWriter(const ScanGrid& grid, Emit runs, Emit summary, ResultColumnTable columns)
    : m_Grid(grid), m_Columns(columns), m_Values(SummarizedValues(grid, columns)), m_Runs(std::move(runs)),
      m_Summary(std::move(summary)) {
    m_Runs(RunsCsvHeader(m_Columns, grid.domains));
    std::string header = "set" + ParameterColumns() + ",Xc";
    for (const SummarizedValue& value : m_Values) {
        if (!value.domain) header += SummaryColumns(value.name);
    }
    header += SummaryColumns("Xc50");
    for (const SummarizedValue& value : m_Values) {
        if (value.domain) header += SummaryColumns(value.name);
    }
    m_Summary(header + (grid.domains ? ",Xp50\n" : "\n"));
}

std::optional<SetSummary> TableWriter::WriteSet(std::int64_t set, const UnitRowSource& source) {
    const auto [firstUnit, lastUnit] = UnitsOfSet(m_Grid, set);
    bool any = false;
    for (std::int64_t unit = firstUnit; unit <= lastUnit; ++unit) any = any || source.Finished(unit);
    if (!any) return std::nullopt;

    const SimulationParameters p = m_Grid.Set(set);
    const double points = static_cast<double>(LatticePointCount(p));
    const auto compositions = static_cast<std::size_t>(CompositionCount(p));
    const std::size_t valueCount = m_Values.size();
    std::vector<TwoPassSummary> values(compositions * valueCount);
    TwoPassSummary halfLo;
    std::vector<double> xc(compositions), lo(compositions);
    std::vector<std::int64_t> spanning(compositions);  // replicates with a domain spanning the lattice
    std::int64_t replicates = 0;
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
                    if (std::isnan(value)) continue;
                    first ? values[k * valueCount + v].First(value) : values[k * valueCount + v].Second(value);
                }
                xc[k] = r.Xc;
                lo[k] = r.mXLo;
                if (first) {
                    summary.compositions[k].xc = r.Xc;
                    if (row.domains && (row.domains->spansX || row.domains->spansY)) ++spanning[k];
                    runs.append(std::to_string(set)).append(",").append(std::to_string(row.replicate)).append(parameters);
                    runs.append(ColumnFields(m_Columns, m_Grid.domains, r, DomainsOf(row))).append("\n");
                    if (runs.size() > kFlushBytes) {
                        m_Runs(runs);
                        runs.clear();
                    }
                }
                if (++k < compositions) return;
                k = 0;
                if (first) ++replicates;
                // A picture gives one composition: no curve, so nothing to cross.
                if (compositions < 2) return;
                if (auto crossing = FirstCrossing(xc, lo, kHalfLoLevel)) first ? halfLo.First(*crossing) : halfLo.Second(*crossing);
            });
        }
        if (first) {
            for (TwoPassSummary& value : values) value.StartSecond();
            halfLo.StartSecond();
        }
    }
    m_Runs(runs);

    summary.halfLo = halfLo.Result();
    summary.spanningHalf = std::numeric_limits<double>::quiet_NaN();
    if (m_Grid.domains && compositions > 1) {
        std::vector<double> share(compositions);
        for (std::size_t k = 0; k < compositions; ++k) {
            share[k] = static_cast<double>(spanning[k]) / static_cast<double>(replicates);
        }
        if (auto crossing = FirstCrossing(xc, share, kHalfSpanningLevel)) summary.spanningHalf = *crossing;
    }
    const std::string lead = std::to_string(set) + parameters;
    const std::string halfLoFields = SummaryFields(summary.halfLo);
    std::string text;
    for (std::size_t k = 0; k < compositions; ++k) {
        CompositionSummary& c = summary.compositions[k];
        text.append(lead).append(",").append(FormatMeant(c.xc));
        for (std::size_t v = 0; v < valueCount; ++v) c.values.push_back(values[k * valueCount + v].Result());
        for (std::size_t v = 0; v < valueCount; ++v) {
            if (!m_Values[v].domain) text.append(SummaryFields(c.values[v]));
        }
        text.append(halfLoFields);
        for (std::size_t v = 0; v < valueCount; ++v) {
            if (m_Values[v].domain) text.append(SummaryFields(c.values[v]));
        }
        if (m_Grid.domains) text.append(",").append(FormatShortest(summary.spanningHalf));
        text.append("\n");
    }
    m_Summary(text);
    return summary;
}

}  // namespace scan
