#include "scan/ScanTables.h"

#include "format/PrintfFormat.h"

#include <charconv>
#include <cmath>

namespace scan {

namespace {

// Results exactly, in their shortest form that reads back the same; a value that cannot be
// computed is NaN: pandas reads it as missing, and R as a number that is.na, so a column
// where no value can be computed (the sd of one replicate) is numeric in both; R would read
// a column of NA alone as logical.
std::string Exact(double value) {
    if (std::isnan(value)) return "NaN";
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Parameters and compositions as they were meant (0.07, not the 0.07000000000000001 of 7 * 0.01).
std::string Meant(double value) { return FormatPrintf("%.15g", value); }

std::string Count(std::int32_t value) { return std::to_string(value); }

std::string ParameterFields(const ScanGrid& grid, std::int64_t set) {
    std::string text;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (!kParameters[i].gridKey.empty()) text.append(",").append(Meant(grid.ValueOf(set, i)));
    }
    return text;
}

std::string ParameterColumns() {
    std::string text;
    for (const ParameterDescriptor& parameter : kParameters) {
        if (!parameter.gridKey.empty()) text.append(",").append(parameter.gridKey);
    }
    return text;
}

std::string SummaryFields(const SampleSummary& s) {
    std::string text = ",";
    text.append(std::to_string(s.n));
    for (double value : {s.mean, s.sd, s.se, s.ciLow, s.ciHigh}) text.append(",").append(Exact(value));
    return text;
}

std::string SummaryColumns(const std::string& name) {
    std::string text;
    for (const char* statistic : {"n", "mean", "sd", "se", "ci95_low", "ci95_high"}) {
        text.append(",").append(name).append("_").append(statistic);
    }
    return text;
}

constexpr std::size_t kFlushBytes = 1 << 20;

}  // namespace

const std::vector<ResultColumn>& ResultColumns() {
    static const std::vector<ResultColumn> columns = {
        {"Xc", [](const RunResult& r) { return Meant(r.Xc); }},
        {"mDPPC", [](const RunResult& r) { return Count(r.mDPPC); }},
        {"mChol", [](const RunResult& r) { return Count(r.mChol); }},
        {"mLdDPPC", [](const RunResult& r) { return Count(r.mLdDPPC); }},
        {"mLoDPPC", [](const RunResult& r) { return Count(r.mLoDPPC); }},
        {"mLdChol", [](const RunResult& r) { return Count(r.mLdChol); }},
        {"mLoChol", [](const RunResult& r) { return Count(r.mLoChol); }},
        {"nLo", [](const RunResult& r) { return Count(r.nLo); }},
        {"mXLo", [](const RunResult& r) { return Exact(r.mXLo); }},
        {"AveMolVol", [](const RunResult& r) { return Exact(r.AveMolVol); }},
    };
    return columns;
}

const std::vector<SummarizedValue>& SummarizedValues() {
    static const std::vector<SummarizedValue> values = {
        {"mXLo", [](const RunResult& r) { return r.mXLo; }},
        {"AveMolVol", [](const RunResult& r) { return r.AveMolVol; }},
    };
    return values;
}

std::pair<std::int64_t, std::int64_t> UnitsOfSet(const ScanGrid& grid, std::int64_t set) {
    if (grid.generator == PlacementGenerator::Pcg64) {
        const std::int64_t first = (set - 1) * grid.replicates;
        return {first, first + grid.replicates - 1};
    }
    return {set - 1, set - 1};
}

TableWriter::TableWriter(const ScanGrid& grid, Emit runs, Emit summary)
    : m_Grid(grid), m_Runs(std::move(runs)), m_Summary(std::move(summary)) {
    std::string header = "set,replicate" + ParameterColumns();
    for (const ResultColumn& column : ResultColumns()) header.append(",").append(column.name);
    m_Runs(header + "\n");
    header = "set" + ParameterColumns() + ",Xc";
    for (const SummarizedValue& value : SummarizedValues()) header += SummaryColumns(value.name);
    m_Summary(header + SummaryColumns("Xc50") + "\n");
}

std::optional<SetSummary> TableWriter::WriteSet(std::int64_t set, const UnitRowSource& source) {
    const auto [firstUnit, lastUnit] = UnitsOfSet(m_Grid, set);
    bool any = false;
    for (std::int64_t unit = firstUnit; unit <= lastUnit; ++unit) any = any || source.Finished(unit);
    if (!any) return std::nullopt;

    const SimulationParameters p = m_Grid.Set(set);
    const auto compositions = static_cast<std::size_t>(CompositionCount(p));
    const std::size_t valueCount = SummarizedValues().size();
    std::vector<TwoPassSummary> values(compositions * valueCount);
    TwoPassSummary halfLo;
    std::vector<double> xc(compositions), lo(compositions);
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
                    const double value = SummarizedValues()[v].value(r);
                    first ? values[k * valueCount + v].First(value) : values[k * valueCount + v].Second(value);
                }
                xc[k] = r.Xc;
                lo[k] = r.mXLo;
                if (first) {
                    summary.compositions[k].xc = r.Xc;
                    runs.append(std::to_string(set)).append(",").append(std::to_string(row.replicate)).append(parameters);
                    for (const ResultColumn& column : ResultColumns()) runs.append(",").append(column.format(r));
                    runs.append("\n");
                    if (runs.size() > kFlushBytes) {
                        m_Runs(runs);
                        runs.clear();
                    }
                }
                if (++k < compositions) return;
                k = 0;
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
    const std::string lead = std::to_string(set) + parameters;
    const std::string halfLoFields = SummaryFields(summary.halfLo);
    std::string text;
    for (std::size_t k = 0; k < compositions; ++k) {
        CompositionSummary& c = summary.compositions[k];
        text.append(lead).append(",").append(Meant(c.xc));
        for (std::size_t v = 0; v < valueCount; ++v) {
            c.values.push_back(values[k * valueCount + v].Result());
            text.append(SummaryFields(c.values.back()));
        }
        text.append(halfLoFields).append("\n");
    }
    m_Summary(text);
    return summary;
}

}  // namespace scan
