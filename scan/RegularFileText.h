#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scan {

// The text of a regular file, read without waiting: a FIFO, a device (/dev/zero, NUL, CON) or a
// directory is refused, never waited on or read without end. Reading stops at the first chunk
// past `limit` bytes, so that a caller can tell a longer file without reading all of it. One source per system
// (RegularFileTextPosix.cpp opens without blocking and asks fstat; RegularFileTextWindows.cpp asks
// GetFileType and the file's attributes).
// Throws NotRegularFileError, or std::runtime_error with the system's reason ("No such file or
// directory") when the file cannot be read: on POSIX a std::system_error, whose code callers
// that report in the system's terms (Python's OSError) keep.
std::string ReadRegularFileText(const std::filesystem::path& path, std::size_t limit);

class NotRegularFileError : public std::runtime_error {
public:
    NotRegularFileError() : std::runtime_error("not a regular file") {}
};

}  // namespace scan
