#pragma once

#include "scan/ScanRequest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cli {

// What "raftmere-sim scan" was asked to do: the scan, and whether to plan it only.
struct ScanOptions : scan::ScanRequest {
    bool dryRun = false;
    bool list = false;
    bool allowLarge = false;
};

// Reads the arguments after "scan". Throws UsageError for anything that would not run;
// touches no file.
ScanOptions ParseScanOptions(const std::vector<std::string>& arguments);

// What "raftmere-sim merge" was asked to do.
struct MergeOptions {
    std::vector<std::filesystem::path> directories;  // the shards
    std::filesystem::path out;
};

// Reads the arguments after "merge". Throws UsageError for anything that would not run;
// touches no file.
MergeOptions ParseMergeOptions(const std::vector<std::string>& arguments);

}  // namespace cli
