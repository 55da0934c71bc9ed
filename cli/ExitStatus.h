#pragma once

#include <exception>
#include <string>

namespace scan {
enum class ScanEnd;
}

// The exit statuses of raftmere-sim, for plain runs, scans and merges alike, and the one place
// that says which status what ended a command gives.
namespace cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;    // a run or some units failed, or a file could not be written
inline constexpr int kExitBadUsage = 2;  // bad options, a refused grid or directory: nothing was run or written

// Stopped by a signal: 128 plus its number (130 for Ctrl-C, 143 for SIGTERM), as shells expect.
constexpr int ExitStatusOfSignal(int signal) { return 128 + signal; }

// Stopped before the end without a signal here (a unit given up on another MPI rank): as Ctrl-C.
inline constexpr int kExitStopped = 130;

// The status of a command ended by `error`: bad usage for what is refused before anything is
// run or written (a command line, UsageError; a grid, scan::GridError; a directory or shards,
// scan::Refusal), `otherwise` for anything else. A merge passes kExitBadUsage while it reads
// its shards: one that cannot be read is refused like one that does not fit.
int ExitStatusOf(const std::exception& error, int otherwise = kExitFailed);

// The status of a scan that ended as `end`; a stopped one by the signal that stopped it.
int ExitStatusOf(scan::ScanEnd end);

// Says `error` on standard error as a scan's or merge's message (a refused grid: `gridRefused`
// and its problems below; refused shards: the heading and the problems), and returns
// ExitStatusOf(error, otherwise).
int ReportScanFailure(const std::exception& error, const std::string& gridRefused, int otherwise = kExitFailed);

}  // namespace cli
