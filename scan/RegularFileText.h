#pragma once

#include "scan/RegularFile.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace scan {

// The text of a regular file, opened by RegularFile's rule: a FIFO, a device (/dev/zero, NUL,
// CON) or a directory is refused, never waited on or read without end, and so is a symbolic link
// unless `links` follows it. Reading stops at the first chunk past `limit` bytes, so that a
// caller can tell a longer file without reading all of it (one that grows while it is read
// included).
// Throws NotRegularFileError, or SystemFileError with the system's reason ("No such file or
// directory") when the file cannot be read.
std::string ReadRegularFileText(const std::filesystem::path& path, std::size_t limit,
                                FileOpening::Links links = FileOpening::Links::Follow);

}  // namespace scan
