#include "scan/ScanTables.h"

#include "format/PrintfFormat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace scan {

namespace {

std::string ParameterFields(const ScanGrid& grid, std::int64_t set) { return scan::ParameterFields(grid.Set(set)); }

std::string SummaryFields(const SampleSummary& s) {
    std::string text = ",";
    text.append(std::to_string(s.n));
    for (double value : {s.mean, s.sd, s.se, s.ciLow, s.ciHigh}) text.append(",").append(FormatShortest(value));
    return text;
}

std::string SummaryColumns(const std::string& name) {
    std::string text;
    for (const char* statistic : {"n", "mean", "sd", "se", "ci95_low", "ci95_high"}) {
        text.append(",").append(name).append("_").append(statistic);
    }
    return text;
}

}  // namespace

std::vector<SetResults> GatherSets(const ScanGrid& grid, const std::vector<UnitRecord>& records) {
    std::map<std::int64_t, std::map<int, std::vector<ScanRow>>> bySet;
    for (const UnitRecord& record : records) {
        const std::int64_t set = UnitAt(grid, record.unit).set;
        for (const ScanRow& row : record.rows) bySet[set][row.replicate].push_back(row);
    }
    std::vector<SetResults> sets;
    for (auto& [set, replicates] : bySet) {
        SetResults results{set, {}, {}, {}};
        for (auto& [replicate, rows] : replicates) {
            results.replicateNumbers.push_back(replicate);
            std::vector<RunResult>& compositions = results.replicates.emplace_back();
            for (const ScanRow& row : rows) compositions.push_back(row.result);
            if (rows.empty() || !rows.front().domains) continue;
            std::vector<DomainStats>& domains = results.domains.emplace_back();
            for (const ScanRow& row : rows) domains.push_back(*row.domains);
        }
        sets.push_back(std::move(results));
    }
    return sets;
}

namespace {

// The domain columns of each composition over the replicates, and where spanning domains first
// appear in half of them.
void SummarizeDomains(const ScanGrid& grid, const SetResults& results, SetSummary& summary) {
    const double points = static_cast<double>(grid.ValueOf(results.set, 0)) * grid.ValueOf(results.set, 1);
    std::vector<double> xc, spanning;
    for (std::size_t k = 0; k < summary.compositions.size(); ++k) {
        CompositionSummary& c = summary.compositions[k];
        for (std::size_t column = 0; column < kDomainColumns.size(); ++column) {
            std::vector<double> values;
            for (const auto& replicate : results.domains) {
                const double value = kDomainColumns[column].value(replicate[k]);
                if (!std::isnan(value)) values.push_back(value);
            }
            c.domains[column] = Summarize(values);
        }
        std::vector<double> shares;
        int spans = 0;
        for (const auto& replicate : results.domains) {
            shares.push_back(100.0 * replicate[k].largest / points);
            spans += replicate[k].spansX || replicate[k].spansY;
        }
        c.largestShare = Summarize(shares);
        xc.push_back(c.xc);
        spanning.push_back(static_cast<double>(spans) / static_cast<double>(results.domains.size()));
    }
    if (xc.size() > 1) summary.spanningHalf = FirstCrossing(xc, spanning, kHalfSpanningLevel);
}

}  // namespace

SetSummary SummarizeSet(const ScanGrid& grid, const SetResults& results) {
    SetSummary summary;
    summary.set = results.set;
    const std::size_t compositions = results.replicates.front().size();
    std::vector<double> crossings;
    // A picture gives one composition: no curve, so nothing to cross.
    for (std::size_t r = 0; compositions > 1 && r < results.replicates.size(); ++r) {
        std::vector<double> xc, lo;
        for (const RunResult& x : results.replicates[r]) {
            xc.push_back(x.Xc);
            lo.push_back(x.mXLo);
        }
        if (auto crossing = FirstCrossing(xc, lo, kHalfLoLevel)) crossings.push_back(*crossing);
    }
    summary.halfLo = Summarize(crossings);
    for (std::size_t k = 0; k < compositions; ++k) {
        std::vector<double> lo, volume;
        for (const auto& replicate : results.replicates) {
            lo.push_back(replicate[k].mXLo);
            volume.push_back(replicate[k].AveMolVol);
        }
        summary.compositions.push_back({results.replicates.front()[k].Xc, Summarize(lo), Summarize(volume), {}, {}});
    }
    if (!results.domains.empty()) SummarizeDomains(grid, results, summary);
    return summary;
}

std::string FormatRunsCsv(const ScanGrid& grid, const std::vector<SetResults>& sets) {
    std::vector<SetRows> rows;
    for (const SetResults& set : sets) rows.push_back({&set, grid.Set(set.set)});
    return FormatRunsCsv(rows, grid.domains);
}

std::string FormatSummaryCsv(const ScanGrid& grid, const std::vector<SetSummary>& summaries) {
    std::string text = "set" + ParameterColumns() + ",Xc" + SummaryColumns("mXLo") + SummaryColumns("AveMolVol") +
                       SummaryColumns("Xc50");
    if (grid.domains) {
        for (const DomainColumn& column : kDomainColumns) text.append(SummaryColumns(std::string(column.name)));
        text.append(SummaryColumns("largest_share")).append(",Xp50");
    }
    text.append("\n");
    for (const SetSummary& summary : summaries) {
        const std::string lead = std::to_string(summary.set) + ParameterFields(grid, summary.set);
        const std::string halfLo = SummaryFields(summary.halfLo);
        for (const CompositionSummary& c : summary.compositions) {
            text.append(lead).append(",").append(Meant(c.xc)).append(SummaryFields(c.mXLo));
            text.append(SummaryFields(c.aveMolVol)).append(halfLo);
            if (grid.domains) {
                for (const SampleSummary& s : c.domains) text.append(SummaryFields(s));
                text.append(SummaryFields(c.largestShare)).append(",");
                if (summary.spanningHalf) text.append(FormatShortest(*summary.spanningHalf));
            }
            text.append("\n");
        }
    }
    return text;
}

ScanTableTexts FormatScanTables(const ScanGrid& grid, const std::vector<UnitRecord>& records) {
    const std::vector<SetResults> sets = GatherSets(grid, records);
    ScanTableTexts tables;
    for (const SetResults& set : sets) tables.summaries.push_back(SummarizeSet(grid, set));
    tables.runsCsv = FormatRunsCsv(grid, sets);
    tables.summaryCsv = FormatSummaryCsv(grid, tables.summaries);
    return tables;
}

}  // namespace scan
