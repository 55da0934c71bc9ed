#pragma once

#include "scan/ScanUnits.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// What "raftmere-sim scan" was asked to do.
struct ScanOptions {
    std::string gridPath;
    std::filesystem::path out;
    Shard shard;
    bool resume = false;
    bool dryRun = false;
    bool list = false;
    bool allowLarge = false;
    int threads = 1;  // one per core unless --threads is given
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string commandLine;
};

// Reads the arguments after "scan". Throws cli::UsageError for anything that would not run;
// touches no file.
ScanOptions ParseScanOptions(const std::vector<std::string>& arguments);

// What "raftmere-sim merge" was asked to do.
struct MergeOptions {
    std::vector<std::filesystem::path> directories;  // the shards
    std::filesystem::path out;
};

// Reads the arguments after "merge". Throws cli::UsageError for anything that would not run;
// touches no file.
MergeOptions ParseMergeOptions(const std::vector<std::string>& arguments);

}  // namespace scan
