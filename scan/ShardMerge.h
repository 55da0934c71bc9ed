#pragma once

#include "scan/DirectoryClaim.h"
#include "scan/ScanGrid.h"
#include "scan/ScanReport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scan {

struct ShardInput;

// The shards of one scan, each run on its own (--shard I/N), merged into the results of the
// whole scan: the same files a scan in one piece writes.
class ShardMerge {
public:
    // Reads and checks the shards in `directories` (one grid, one split, each shard once, each
    // finished, every record believed) and `out` (new or empty, or holding an earlier merge of
    // the same grid, then claimed). Throws Refusal saying why they cannot be merged, GridError
    // when the shards' grid is refused, std::runtime_error when one cannot be read. Writes
    // nothing.
    ShardMerge(const std::vector<std::filesystem::path>& directories, const std::filesystem::path& out);
    ~ShardMerge();
    ShardMerge(const ShardMerge&) = delete;
    ShardMerge& operator=(const ShardMerge&) = delete;

    // Writes runs.csv, summary.csv, plots/, grid.toml and manifest.toml into `out`, which is made
    // when missing. `commandLine` and `started` (UTC, ISO 8601) go into the manifest.
    void Write(const std::string& commandLine, const std::string& started, ScanReport& report);

private:
    std::vector<ShardInput> m_Inputs;
    std::filesystem::path m_Out;
    std::optional<ScanGrid> m_Grid;
    std::optional<DirectoryClaim> m_Claim;
};

}  // namespace scan
