#pragma once

#include "cli/CommandLineOptions.h"

// Performs the runs the options ask for, one after the other in this process, with one lattice
// and the program's random generator continuing its sequence, as repeated runs of the desktop
// program do. The data file (and the PNG) is left with the last run; --keep-runs keeps each
// run's files under numbered names as soon as that run is done.
// Throws SimulationError or std::runtime_error when a run or one of its files fails.
void RunSeries(const CommandLineOptions& options, bool showProgress);
