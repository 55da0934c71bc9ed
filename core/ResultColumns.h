#pragma once

#include "core/LoDomains.h"
#include "core/RunResult.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The result columns of every table, described once, in the tables' order: the data file's ten,
// then those of the Lo domains. The data file's header check, raftmere-sim --domains, runs.csv
// and summary.csv of a scan, the desktop program's export, the scan plan's size estimate and
// the Python module's frames iterate this table (or a copy handed to them) instead of naming
// the columns again: a new column is a row here and the computation its source calls.

enum class ColumnGroup {
    DataFile,  // every run gives it; the data file's columns, in its order (a format kept fixed)
    Run,       // every run gives it, but the data file does not have it
    Domains,   // given when the Lo domains are labelled (--domains, domains = true)
    // Given with the Lo domains wherever those are but in the table of --domains: the columns
    // of percolation, which need the lattice's size.
    Percolation,
};

// What summary.csv gives of a column over the replicates of a set and composition.
enum class ColumnSummary {
    None,
    Statistics,  // n, mean, sd, se and the Student-t 95 % interval
    Share,       // of a 0/1 column: the same with the share as mean and Wilson's score interval
};

// How a value is written, which also says its type: a Count is a whole number (int64 in the
// Python frames), the others are doubles.
enum class ColumnFormat {
    Count,  // "12345"
    Meant,  // as it was meant: 0.3, not the 0.30000000000000004 of 0.1 + 0.2 (FormatMeant)
    Exact,  // the shortest form that reads back the same double, NaN as "NaN" (FormatShortest)
};

struct ResultColumn {
    std::string_view name;  // as the tables' headers name it
    ColumnGroup group;
    ColumnFormat format;
    // Its value in one composition of a lattice of `latticePoints` (Nx * Ny); `domains` is that
    // composition's when the group is Domains or Percolation.
    double (*value)(const RunResult& result, const DomainStats& domains, double latticePoints);
    ColumnSummary summary;
    int typicalBytes;    // in a row of runs.csv, its comma included: for the plan's size estimate
};

using ResultColumnTable = std::span<const ResultColumn>;

inline constexpr std::array<ResultColumn, 20> kResultColumns{{
    {"Xc", ColumnGroup::DataFile, ColumnFormat::Meant, [](const RunResult& r, const DomainStats&, double) { return r.Xc; },
     ColumnSummary::None, 6},
    {"mDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mDPPC); }, ColumnSummary::None, 6},
    {"mChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mChol); }, ColumnSummary::None, 5},
    {"mLdDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mLdDPPC); }, ColumnSummary::None, 6},
    {"mLoDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mLoDPPC); }, ColumnSummary::None, 5},
    {"mLdChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mLdChol); }, ColumnSummary::None, 5},
    {"mLoChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.mLoChol); }, ColumnSummary::None, 5},
    {"nLo", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&, double) { return double(r.nLo); }, ColumnSummary::None, 6},
    {"mXLo", ColumnGroup::DataFile, ColumnFormat::Exact, [](const RunResult& r, const DomainStats&, double) { return r.mXLo; },
     ColumnSummary::Statistics, 11},
    {"AveMolVol", ColumnGroup::DataFile, ColumnFormat::Exact,
     [](const RunResult& r, const DomainStats&, double) { return r.AveMolVol; }, ColumnSummary::Statistics, 11},
    {"lo_points", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return double(d.loPoints); }, ColumnSummary::Statistics, 6},
    {"domains", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return double(d.domains); }, ColumnSummary::Statistics, 4},
    {"largest", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return double(d.largest); }, ColumnSummary::Statistics, 6},
    // NaN without Lo points: empty of statistics in summary.csv.
    {"mean_size", ColumnGroup::Domains, ColumnFormat::Exact,
     [](const RunResult&, const DomainStats& d, double) { return d.MeanSize(); }, ColumnSummary::Statistics, 20},
    {"spans_x", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return d.spansX ? 1.0 : 0.0; }, ColumnSummary::Share, 2},
    {"spans_y", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return d.spansY ? 1.0 : 0.0; }, ColumnSummary::Share, 2},
    // A domain spans the lattice along x or y; along both.
    {"spans_either", ColumnGroup::Percolation, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return d.spansX || d.spansY ? 1.0 : 0.0; },
     ColumnSummary::Share, 2},
    {"spans_both", ColumnGroup::Percolation, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d, double) { return d.spansX && d.spansY ? 1.0 : 0.0; },
     ColumnSummary::Share, 2},
    {"clusters_per_site", ColumnGroup::Percolation, ColumnFormat::Exact,
     [](const RunResult&, const DomainStats& d, double points) { return d.domains / points; },
     ColumnSummary::Statistics, 22},
    // DomainStats::MeanFiniteSize: NaN without a second domain.
    {"mean_size_finite", ColumnGroup::Percolation, ColumnFormat::Exact,
     [](const RunResult&, const DomainStats& d, double) { return d.MeanFiniteSize(); }, ColumnSummary::Statistics,
     20},
}};

// Whether a table shows `column`: those of the domains and of percolation when the domains are
// labelled, the others always.
constexpr bool Shows(const ResultColumn& column, bool withDomains) {
    return withDomains || (column.group != ColumnGroup::Domains && column.group != ColumnGroup::Percolation);
}

// Whether `header` (the data file's third line, without its line feed) names the table's
// DataFile columns in their order.
constexpr bool NamesDataFileColumns(std::string_view header, ResultColumnTable table = kResultColumns) {
    bool first = true;
    for (const ResultColumn& column : table) {
        if (column.group != ColumnGroup::DataFile) continue;
        if (!first) {
            if (!header.starts_with(',')) return false;
            header.remove_prefix(1);
        }
        first = false;
        if (!header.starts_with(column.name)) return false;
        header.remove_prefix(column.name.size());
    }
    return header.empty();
}

// `value` of `column` as the tables write it.
std::string FormatColumnValue(const ResultColumn& column, double value);
// The value of `column` in a composition, as Python's frames hold it: a Meant column's value is
// the double its text reads back as (0.07), the others as they are.
double ColumnValueAsMeant(const ResultColumn& column, const RunResult& result, const DomainStats& domains,
                          double latticePoints);

// ",Xc,mDPPC,...": the names of the columns shown, each after a comma.
std::string ColumnNames(ResultColumnTable table, bool withDomains);
// The values of those columns in a composition of a lattice of `latticePoints`, each after a comma.
std::string ColumnFields(ResultColumnTable table, bool withDomains, const RunResult& result,
                         const DomainStats& domains, double latticePoints);
