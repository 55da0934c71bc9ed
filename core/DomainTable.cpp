/*
 * Builds the domain table's text as it goes. The header row names Xc and then every Domains column
 * of the table, and each Add appends one row with its values in that same column order.
 */
#include "core/DomainTable.h"

#include "format/PrintfFormat.h"

namespace {

std::string DomainColumnNames(ResultColumnTable columns) {
    std::string text;
    for (const ResultColumn& column : columns) {
        if (column.group == ColumnGroup::Domains) text.append(",").append(column.name);
    }
    return text;
}

}  // namespace

DomainTable::DomainTable(ResultColumnTable columns)
    : m_Columns(columns), m_Text("Xc" + DomainColumnNames(columns) + "\n") {}

void DomainTable::Add(double xc, const DomainStats& domains) {
    m_Text.append(FormatMeant(xc));
    // Only Xc is filled in, since the Domains columns draw on the labelling's stats instead.
    const RunResult result{.Xc = xc};
    for (const ResultColumn& column : m_Columns) {
        if (column.group == ColumnGroup::Domains) {
            // The labelling's own columns only: none needs the lattice's size.
            m_Text.append(",").append(FormatColumnValue(column, column.value(result, domains, 0.0)));
        }
    }
    m_Text.append("\n");
}
