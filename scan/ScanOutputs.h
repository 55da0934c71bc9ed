#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"
#include "scan/UnitQueue.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// What the manifest records of the processes that produced a scan's results.
struct ScanRunInfo {
    std::string command;       // "scan" or "merge"
    std::string shard;         // "1/1" for a whole scan
    int processes = 1;         // MPI ranks, or merged shards
    int threads = 1;           // units at once per process
    std::int64_t unitsTotal = 0;
    std::int64_t unitsFinished = 0;
    std::vector<std::string> failures;  // "set 3 ...: reason"
    std::string started;       // UTC, ISO 8601
    std::string finished;
    std::vector<WorkerLoad> loads;  // per thread, or per rank under MPI
};

// runs.csv, summary.csv and plots/ (mXLo and AveMolVol against Xc, SVG and PNG) from the
// finished units; identical bytes for the same units, whatever order they finished in. The
// plots' text needs a Qt application (plot::OffscreenApplication where there is no display).
void WriteScanResults(const std::filesystem::path& directory, const ScanGrid& grid, const std::vector<UnitRecord>& records);

// manifest.toml: program version, generator, seed, the grid as read, processes and times.
void WriteScanManifest(const std::filesystem::path& directory, const ScanGrid& grid, const ScanRunInfo& info);

// The current time in UTC, ISO 8601, to the second.
std::string UtcNow();

}  // namespace scan
