#pragma once

#include <string>

namespace scan {

// The text with control characters (C0, DEL, C1), invisible format characters (bidirectional
// marks, embeddings, overrides and isolates; line and paragraph separators) and bytes that are
// not UTF-8 shown as \xNN, byte by byte, and line ends as \n, so that it can go to a terminal as
// it is and reads there as it is stored. Messages of scans and merges quote text from grids,
// journals and file names.
std::string Printable(const std::string& text);

}  // namespace scan
