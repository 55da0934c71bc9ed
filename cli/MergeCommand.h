#pragma once

#include <string>
#include <vector>

namespace cli {

// "raftmere-sim merge DIR... --out DIR": the arguments after "merge". Returns the exit status
// (cli/ExitStatus.h); messages go to standard error.
int RunMergeCommand(const std::vector<std::string>& arguments);

}  // namespace cli
