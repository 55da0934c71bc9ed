#pragma once

#include "cli/CommandLineOptions.h"

namespace cli {

// Refuses, with a cli::UsageError, outputs of one command that would land in the same file: the
// data file, the PNG, the domains table and, with --keep-runs, every run's copy of them,
// compared after following symbolic links (of the file and of its directories). Also refuses
// --keep-runs for an output that is not a regular file (a device or FIFO), since its copies
// could not be read back.
void CheckOutputFiles(const CommandLineOptions& options);

}  // namespace cli
