#include "scan/RunsTable.h"

#include "core/DomainTable.h"
#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

namespace scan {

std::string Meant(double value) { return FormatPrintf("%.15g", value); }

std::string ParameterColumns() {
    std::string text;
    for (const ParameterDescriptor& parameter : kParameters) {
        if (!parameter.gridKey.empty()) text.append(",").append(parameter.gridKey);
    }
    return text;
}

std::string ParameterFields(const SimulationParameters& p) {
    std::string text;
    for (const ParameterDescriptor& parameter : kParameters) {
        if (!parameter.gridKey.empty()) text.append(",").append(Meant(parameter.Get(p)));
    }
    return text;
}

std::string FormatRunsCsv(const std::vector<SetRows>& sets, bool domains) {
    std::string text = "set,replicate" + ParameterColumns() +
                       ",Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol" +
                       (domains ? DomainColumnNames() : "") + "\n";
    for (const SetRows& rows : sets) {
        const SetResults& set = *rows.results;
        const std::string parameters = ParameterFields(rows.parameters);
        for (std::size_t r = 0; r < set.replicates.size(); ++r) {
            std::string lead = std::to_string(set.set);
            lead.append(",").append(std::to_string(set.replicateNumbers[r])).append(parameters);
            for (std::size_t k = 0; k < set.replicates[r].size(); ++k) {
                const RunResult& x = set.replicates[r][k];
                text.append(lead).append(",").append(Meant(x.Xc));
                for (std::int32_t count : {x.mDPPC, x.mChol, x.mLdDPPC, x.mLoDPPC, x.mLdChol, x.mLoChol, x.nLo}) {
                    text.append(",").append(std::to_string(count));
                }
                text.append(",").append(FormatShortest(x.mXLo)).append(",").append(FormatShortest(x.AveMolVol));
                if (r < set.domains.size()) text.append(DomainFields(set.domains[r][k]));
                text.append("\n");
            }
        }
    }
    return text;
}

}  // namespace scan
