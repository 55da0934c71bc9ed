#pragma once

#include <string>

namespace cli {

// What "raftmere-sim --help" prints: every option, its meaning in the data file's terms, its
// default and limits, the outputs and the exit codes.
std::string HelpText();

}  // namespace cli
