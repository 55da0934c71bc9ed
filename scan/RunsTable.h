#pragma once

#include "core/LoDomains.h"
#include "core/ResultColumns.h"
#include "core/RunResult.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scan {

// The results of one set: its finished replicates in order, each with its compositions.
struct SetResults {
    std::int64_t set = 1;
    std::vector<int> replicateNumbers;
    std::vector<std::vector<RunResult>> replicates;
    std::vector<std::vector<DomainStats>> domains;  // likewise, when counted
};

// A set's results with the values of its parameters, as runs.csv writes them.
struct SetRows {
    const SetResults* results;
    SimulationParameters parameters;
};

// runs.csv: set, replicate, the ten parameters that have a grid key, and the columns of
// `columns` (the domain columns only with `domains`); one row per set, replicate and
// composition. Parameters as meant (0.07), the results as their columns say. Written by the
// desktop program for the runs of its session, as scans write theirs (TableWriter).
std::string FormatRunsCsv(const std::vector<SetRows>& sets, bool domains, ResultColumnTable columns = kResultColumns);

// ",nx,ny,...": the parameter columns of the tables.
std::string ParameterColumns();
// ",2000,2000,...": the values of those parameters, as meant.
std::string ParameterFields(const SimulationParameters& p);
// "set,replicate,nx,...,Xc,...\n": the header of runs.csv.
std::string RunsCsvHeader(ResultColumnTable columns, bool domains);

}  // namespace scan
