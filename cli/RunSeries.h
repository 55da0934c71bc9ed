#pragma once

#include "cli/CommandLineOptions.h"

namespace cli {

// Performs the runs the options ask for, one after the other in this process, with one lattice
// and the program's random generator continuing its sequence, as repeated runs of the desktop
// program do. The data file (and the PNG and the domains table) is left with the last run;
// --keep-runs keeps each run's files under numbered names. Each run puts all its files in place
// together at its end, or none of them.
// Throws SimulationError or std::runtime_error when a run or one of its files fails.
void RunSeries(const CommandLineOptions& options, bool showProgress);

}  // namespace cli
