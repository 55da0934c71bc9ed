#pragma once

#include "scan/ScanUnits.h"

#include <string>

namespace scan {

// What the scan and merge commands share beyond the command line's parser: the names in a
// scan's directory and how they speak.

// The copy of the grid in a scan's directory.
inline constexpr const char* kGridCopy = "grid.toml";

// "raftmere-sim: message" on standard error.
void PrintScanError(const std::string& message);

// "2/8"
std::string ShardText(Shard shard);

}  // namespace scan
