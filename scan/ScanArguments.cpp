/*
 * Prints a prefixed error line to standard error, and writes a shard as index/count.
 */
#include "scan/ScanArguments.h"

#include <cstdio>

namespace scan {

void PrintScanError(const std::string& message) { std::fprintf(stderr, "raftmere-sim: %s\n", message.c_str()); }

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

}  // namespace scan
