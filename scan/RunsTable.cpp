/*
 * Builds the runs CSV. The header names set, replicate, each parameter with a grid key and the
 * result columns. Then comes one line per result of each replicate of each set, led by the set's
 * number, the replicate's number and its parameter values.
 */
#include "scan/RunsTable.h"

#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

namespace scan {

std::string ParameterColumns() {
    std::string text;
    for (const ParameterDescriptor& parameter : kParameters) {
        // Parameters without a grid key are skipped here and in ParameterFields alike, so the
        // fields line up with the header.
        if (!parameter.gridKey.empty()) text.append(",").append(parameter.gridKey);
    }
    return text;
}

std::string ParameterFields(const SimulationParameters& p) {
    std::string text;
    for (const ParameterDescriptor& parameter : kParameters) {
        if (!parameter.gridKey.empty()) text.append(",").append(FormatMeant(parameter.Get(p)));
    }
    return text;
}

std::string RunsCsvHeader(ResultColumnTable columns, bool domains) {
    return "set,replicate" + ParameterColumns() + ColumnNames(columns, domains).append("\n");
}

std::string FormatRunsCsv(const std::vector<SetRows>& sets, bool domains, ResultColumnTable columns) {
    std::string text = RunsCsvHeader(columns, domains);
    const DomainStats none;  // for rows without domains, whose domain columns are not shown
    for (const SetRows& rows : sets) {
        const SetResults& set = *rows.results;
        const std::string parameters = ParameterFields(rows.parameters);
        const double points = static_cast<double>(LatticePointCount(rows.parameters));
        for (std::size_t r = 0; r < set.replicates.size(); ++r) {
            std::string lead = std::to_string(set.set);
            lead.append(",").append(std::to_string(set.replicateNumbers[r])).append(parameters);
            // Domain fields come only when they are asked for and present for this replicate;
            // otherwise none is passed.
            const bool counted = domains && r < set.domains.size();
            // A set with 2 replicates of 5 results each gives 10 lines.
            for (std::size_t k = 0; k < set.replicates[r].size(); ++k) {
                text.append(lead)
                    .append(ColumnFields(columns, counted, set.replicates[r][k], counted ? set.domains[r][k] : none,
                                         points))
                    .append("\n");
            }
        }
    }
    return text;
}

}  // namespace scan
