#pragma once

#include "core/LoDomains.h"
#include "core/ResultColumns.h"

#include <string>

// The whole text of raftmere-sim --domains: "Xc" and the domain columns of the result table,
// then one row per composition (Xc as it was meant: 0.07, not 0.07000000000000001).
class DomainTable {
public:
    explicit DomainTable(ResultColumnTable columns = kResultColumns);
    void Add(double xc, const DomainStats& domains);
    const std::string& Text() const { return m_Text; }

private:
    ResultColumnTable m_Columns;
    std::string m_Text;
};
