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
    // Its value in one composition; `domains` is that composition's when the group is Domains.
    double (*value)(const RunResult& result, const DomainStats& domains);
    bool summarized;     // summary.csv gives its statistics over the replicates
    int typicalBytes;    // in a row of runs.csv, its comma included: for the plan's size estimate
};

using ResultColumnTable = std::span<const ResultColumn>;

inline constexpr std::array<ResultColumn, 16> kResultColumns{{
    {"Xc", ColumnGroup::DataFile, ColumnFormat::Meant, [](const RunResult& r, const DomainStats&) { return r.Xc; },
     false, 6},
    {"mDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mDPPC); }, false, 6},
    {"mChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mChol); }, false, 5},
    {"mLdDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mLdDPPC); }, false, 6},
    {"mLoDPPC", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mLoDPPC); }, false, 5},
    {"mLdChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mLdChol); }, false, 5},
    {"mLoChol", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.mLoChol); }, false, 5},
    {"nLo", ColumnGroup::DataFile, ColumnFormat::Count,
     [](const RunResult& r, const DomainStats&) { return double(r.nLo); }, false, 6},
    {"mXLo", ColumnGroup::DataFile, ColumnFormat::Exact, [](const RunResult& r, const DomainStats&) { return r.mXLo; },
     true, 11},
    {"AveMolVol", ColumnGroup::DataFile, ColumnFormat::Exact,
     [](const RunResult& r, const DomainStats&) { return r.AveMolVol; }, true, 11},
    {"lo_points", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d) { return double(d.loPoints); }, true, 6},
    {"domains", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d) { return double(d.domains); }, true, 4},
    {"largest", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d) { return double(d.largest); }, true, 6},
    // NaN without Lo points: empty of statistics in summary.csv.
    {"mean_size", ColumnGroup::Domains, ColumnFormat::Exact,
     [](const RunResult&, const DomainStats& d) { return d.MeanSize(); }, true, 20},
    {"spans_x", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d) { return d.spansX ? 1.0 : 0.0; }, true, 2},
    {"spans_y", ColumnGroup::Domains, ColumnFormat::Count,
     [](const RunResult&, const DomainStats& d) { return d.spansY ? 1.0 : 0.0; }, true, 2},
}};

// Whether a table shows `column`: the domains' when they are labelled, the others always.
constexpr bool Shows(const ResultColumn& column, bool withDomains) {
    return column.group != ColumnGroup::Domains || withDomains;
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
double ColumnValueAsMeant(const ResultColumn& column, const RunResult& result, const DomainStats& domains);

// ",Xc,mDPPC,...": the names of the columns shown, each after a comma.
std::string ColumnNames(ResultColumnTable table, bool withDomains);
// The values of those columns in a composition, each after a comma.
std::string ColumnFields(ResultColumnTable table, bool withDomains, const RunResult& result,
                         const DomainStats& domains);
