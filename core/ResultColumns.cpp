/*
 * Writes result columns as text, and gives their values as Python's frames hold them, by following
 * each row's format and value function. ColumnNames and ColumnFields filter the rows with the same
 * Shows test, so header and data fields line up one for one.
 */
#include "core/ResultColumns.h"

#include "format/PrintfFormat.h"

#include <charconv>

std::string FormatColumnValue(const ResultColumn& column, double value) {
    switch (column.format) {
    // Counts fit 32 bits; to_chars would write a million as 1e+06.
    case ColumnFormat::Count: return std::to_string(static_cast<long long>(value));
    case ColumnFormat::Meant: return FormatMeant(value);
    case ColumnFormat::Exact: break;
    }
    // Exact columns fall through to here, as does any format value outside the three cases.
    return FormatShortest(value);
}

double ColumnValueAsMeant(const ResultColumn& column, const RunResult& result, const DomainStats& domains,
                          double latticePoints) {
    const double value = column.value(result, domains, latticePoints);
    if (column.format != ColumnFormat::Meant) return value;
    const std::string text = FormatMeant(value);
    double meant = value;
    // For example, 0.1 + 0.2 is written as "0.3" and read back as 0.3. If the parse fails, meant
    // keeps the original value.
    std::from_chars(text.data(), text.data() + text.size(), meant);
    return meant;
}

std::string ColumnNames(ResultColumnTable table, bool withDomains) {
    std::string text;
    for (const ResultColumn& column : table) {
        // A comma goes before every name, so the text begins with one (",Xc,mDPPC,..."), and a
        // table with no shown columns gives an empty string.
        if (Shows(column, withDomains)) text.append(",").append(column.name);
    }
    return text;
}

std::string ColumnFields(ResultColumnTable table, bool withDomains, const RunResult& result,
                         const DomainStats& domains, double latticePoints) {
    std::string text;
    for (const ResultColumn& column : table) {
        if (Shows(column, withDomains)) {
            text.append(",").append(FormatColumnValue(column, column.value(result, domains, latticePoints)));
        }
    }
    return text;
}
