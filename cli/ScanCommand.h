#pragma once

#include <string>
#include <vector>

namespace cli {

// "raftmere-sim scan GRID --out DIR [--shard I/N] [--resume] [--threads N]": the arguments after
// "scan". Returns the exit status (cli/ExitStatus.h); messages go to standard error.
int RunScanCommand(const std::vector<std::string>& arguments);

}  // namespace cli
