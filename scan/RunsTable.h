#pragma once

#include "core/LoDomains.h"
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

// runs.csv: set, replicate, the ten parameters that have a grid key, Xc and the nine result
// columns (with `domains`, the domain columns too); one row per set, replicate and
// composition. Parameters and Xc as meant (0.07), results exact (shortest round-trip form).
// Written by scans and by the desktop program for the runs of its session.
std::string FormatRunsCsv(const std::vector<SetRows>& sets, bool domains);

// ",nx,ny,...": the parameter columns of the tables.
std::string ParameterColumns();
// ",2000,2000,...": the values of those parameters, as meant.
std::string ParameterFields(const SimulationParameters& p);
// A parameter or composition as it was meant (0.07, not the 0.07000000000000001 of 7 * 0.01).
std::string Meant(double value);

}  // namespace scan
