#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"
#include "scan/UnitQueue.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// What the manifest records of the processes that produced a scan's results.
// One shard of a merged scan, as its own manifest tells it.
struct MergedShard {
    std::string shard;      // "2/3"
    std::string directory;
    std::string host;       // empty when its manifest does not say
    int processes = 0;      // 0: not known
    int threads = 0;
};

struct ScanRunInfo {
    std::string command;       // "scan" or "merge"
    std::string commandLine;   // as given, arguments quoted where needed
    bool resumed = false;      // the scan continued one in its directory
    std::string shard;         // "1/1" for a whole scan
    int processes = 1;         // MPI ranks, or merged shards
    int threads = 1;           // units at once per process (a scan's)
    std::vector<MergedShard> shards;  // a merge's
    std::int64_t unitsTotal = 0;
    std::int64_t unitsFinished = 0;
    std::vector<std::string> failures;  // "set 3 ...: reason"
    std::string started;       // UTC, ISO 8601
    std::string finished;
    std::vector<WorkerLoad> loads;  // per thread, or per rank under MPI
};

class ScanReport;
class UnitRowSource;

// Sets up to which the plots are drawn; beyond, no plot could show them.
inline constexpr std::int64_t kMostPlottedSets = 1000;

// runs.csv, summary.csv and plots/ (mXLo and AveMolVol against Xc, with domains largest_share
// too; SVG and PNG) from the finished units, read one set at a time; identical bytes for the
// same units, whatever order they finished in. The plots' text needs a Qt application (plot::OffscreenApplication where
// there is no display); built without Qt, `report` is told that the plots were not made.
void WriteScanResults(const std::filesystem::path& directory, const ScanGrid& grid, const UnitRowSource& source,
                      ScanReport& report);

// manifest.toml: program version and build, command line, host, generator, seed, the grid as
// read, whether the scan was resumed, processes and threads (a merge: each shard's), times.
void WriteScanManifest(const std::filesystem::path& directory, const ScanGrid& grid, const ScanRunInfo& info);

// What a shard's manifest says of the processes that ran it (for a merge's manifest).
MergedShard ReadShardManifest(const std::filesystem::path& directory, const std::string& shard);

// "raftmere-sim scan grid.toml --out 'my results'": a command line as a shell would take it.
std::string CommandLineText(const std::string& command, const std::vector<std::string>& arguments);

// The current time in UTC, ISO 8601, to the second.
std::string UtcNow();

}  // namespace scan
