#include "core/DomainTable.h"

#include "format/PrintfFormat.h"

const std::array<DomainColumn, 6> kDomainColumns{{
    {"lo_points", true, [](const DomainStats& d) { return static_cast<double>(d.loPoints); }},
    {"domains", true, [](const DomainStats& d) { return static_cast<double>(d.domains); }},
    {"largest", true, [](const DomainStats& d) { return static_cast<double>(d.largest); }},
    {"mean_size", false, [](const DomainStats& d) { return d.MeanSize(); }},
    {"spans_x", true, [](const DomainStats& d) { return d.spansX ? 1.0 : 0.0; }},
    {"spans_y", true, [](const DomainStats& d) { return d.spansY ? 1.0 : 0.0; }},
}};

std::string DomainColumnNames() {
    std::string text;
    for (const DomainColumn& column : kDomainColumns) text.append(",").append(column.name);
    return text;
}

std::string DomainFields(const DomainStats& domains) {
    std::string text;
    for (const DomainColumn& column : kDomainColumns) {
        const double value = column.value(domains);
        // Counts fit 32 bits; to_chars would write a million as 1e+06.
        text.append(",").append(column.integer ? std::to_string(static_cast<long long>(value)) : FormatShortest(value));
    }
    return text;
}

DomainTable::DomainTable() : m_Text("Xc" + DomainColumnNames() + "\n") {}

void DomainTable::Add(double xc, const DomainStats& domains) {
    m_Text.append(FormatPrintf("%.15g", xc)).append(DomainFields(domains)).append("\n");
}
