#pragma once

// The exit statuses of raftmere-sim, for plain runs, scans and merges alike.
namespace cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;    // a run or some units failed, or a file could not be written
inline constexpr int kExitBadUsage = 2;  // bad options, a refused grid or directory: nothing was run or written

// Stopped by a signal: 128 plus its number (130 for Ctrl-C, 143 for SIGTERM), as shells expect.
constexpr int ExitStatusOfSignal(int signal) { return 128 + signal; }

// Stopped before the end without a signal here (a unit given up on another MPI rank): as Ctrl-C.
inline constexpr int kExitStopped = 130;

}  // namespace cli
