#pragma once

#include "scan/ScanUnits.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace scan {

// A scan to run: of which grid (as its user named it), into which directory, which share of it.
struct ScanRequest {
    std::string gridPath;
    std::filesystem::path out;
    Shard shard;
    bool resume = false;  // continue the scan that `out` holds
    int threads = 1;      // units at once in this process (one per core unless told otherwise)
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string commandLine;  // for the manifest
};

}  // namespace scan
