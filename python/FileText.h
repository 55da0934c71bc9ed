#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace python {

// Files the module reads, through the readers of raftmere-sim: a regular file only (a FIFO is
// refused at once, never waited on; a device is refused, never read), and never more than a bound
// read. What is refused raises OSError in the system's terms: FileNotFoundError,
// PermissionError, IsADirectoryError, or OSError naming a FIFO or device; `name` is the path as
// the caller gave it.

// A grid file's text, read by the command line's own grid reader (scan::ReadGridText); a file
// larger than a grid may be is read no further (the grid's parser refuses it).
std::string GridFileText(const std::filesystem::path& path, const std::string& name);

// A file of a scan's folder: more than `limit` bytes raises ValueError saying that the file is
// larger than the scan can have written (`what` names it: "runs.csv").
std::string ScanFileText(const std::filesystem::path& path, std::size_t limit, const std::string& what);

}  // namespace python
