#pragma once

#include "cli/Arguments.h"
#include "cli/CommandLineOptions.h"

#include <string>
#include <vector>

namespace cli {

// Reads the arguments after the program name. Accepts "--option value" and "--option=value";
// a later option overrides an earlier one. "--help" (or "-h") anywhere asks for the help
// text only. Throws UsageError for anything that would not run.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace cli
