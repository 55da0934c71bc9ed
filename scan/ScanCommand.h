#pragma once

#include <string>
#include <vector>

namespace scan {

// "raftmere-sim scan GRID --out DIR [--shard I/N] [--resume] [--threads N]": the arguments after
// "scan". Returns the exit status (cli/ExitStatus.h); messages go to standard error.
int RunScanCommand(const std::vector<std::string>& arguments);

// "raftmere-sim merge DIR... --out DIR": the arguments after "merge".
int RunMergeCommand(const std::vector<std::string>& arguments);

std::string ScanHelpText();

}  // namespace scan
