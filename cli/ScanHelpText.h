#pragma once

#include <string>

namespace cli {

// "raftmere-sim scan --help" (and merge's): the scan and merge commands, the grid file and the
// files a scan writes.
std::string ScanHelpText();

}  // namespace cli
