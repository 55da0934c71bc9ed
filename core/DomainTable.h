#pragma once

#include "core/LoDomains.h"

#include <array>
#include <string>
#include <string_view>

// The domain columns of every table (raftmere-sim --domains, a scan's runs.csv, the notebook
// module's frames), in their order.
struct DomainColumn {
    std::string_view name;
    bool integer;  // written as a whole number; otherwise exactly, and empty when NaN
    double (*value)(const DomainStats&);
};
extern const std::array<DomainColumn, 6> kDomainColumns;

// ",lo_points,domains,largest,mean_size,spans_x,spans_y"
std::string DomainColumnNames();
// The values of those columns, each after a comma: mean_size in its shortest exact form and
// empty without Lo points, spans_x and spans_y as 1 or 0.
std::string DomainFields(const DomainStats& domains);

// The whole text of raftmere-sim --domains: "Xc" and the domain columns, then one row per
// composition (Xc as it was meant: 0.07, not 0.07000000000000001).
class DomainTable {
public:
    DomainTable();
    void Add(double xc, const DomainStats& domains);
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};
