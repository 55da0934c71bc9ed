#pragma once

#include <string>
#include <vector>

// Exit statuses of scans and merges.
inline constexpr int kScanDone = 0;
inline constexpr int kScanUnitsFailed = 1;  // or files that could not be written
inline constexpr int kScanBadUsage = 2;     // nothing was run or written
inline constexpr int kScanInterrupted = 130;

// "raftmere-sim scan GRID --out DIR [--shard I/N] [--resume] [--threads N]": the arguments after
// "scan". Returns the exit status; messages go to standard error.
int RunScanCommand(const std::vector<std::string>& arguments);

// "raftmere-sim merge DIR... --out DIR": the arguments after "merge".
int RunMergeCommand(const std::vector<std::string>& arguments);

std::string ScanHelpText();
