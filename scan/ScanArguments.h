#pragma once

#include "scan/ScanUnits.h"

#include <string>

namespace scan {

// What the scan and merge commands share beyond the command line's parser: the names in a
// scan's directory and how they speak.

// The copy of the grid in a scan's directory.
inline constexpr const char* kGridCopy = "grid.toml";

// "raftmere-sim: message" on standard error, every control character in it shown escaped
// ("\x1b"), since messages quote text from grids, journals and file names.
void PrintScanError(const std::string& message);
// "  detail": a line of a list under such a message, escaped alike.
void PrintScanDetail(const std::string& detail);
// The text with control characters (C0, DEL, C1), invisible format characters (bidirectional
// marks, embeddings, overrides and isolates; line and paragraph separators) and bytes that are
// not UTF-8 shown as \xNN, byte by byte, and line ends as \n, so that it can go to a terminal as
// it is and reads there as it is stored.
std::string Printable(const std::string& text);

// "2/8"
std::string ShardText(Shard shard);

}  // namespace scan
