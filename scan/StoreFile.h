#pragma once

#include "scan/RegularFile.h"
#include "scan/SystemFileError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scan {

// The file of a scan's unit results: read and written at given offsets, by several threads at
// once, and synced to disk when the scan asks. One source per system (StoreFilePosix.cpp with
// pread/pwrite, StoreFileWindows.cpp with positioned ReadFile/WriteFile). Opened by RegularFile's
// rule: a link, a FIFO, a device, a directory or a file with other names is refused at once.
class StoreFile {
public:
    enum class Mode {
        Create,  // a new file; fails when one is there
        Update,  // the file there, made when missing, read and written
        Read,    // the file there, read only
    };

    // Throws StoreFileError, or NotRegularFileError naming what the path names instead.
    StoreFile(const std::filesystem::path& path, Mode mode);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    std::uint64_t Size() const;
    // Writes all `size` bytes at `offset`; throws StoreFileError.
    void WriteAt(const void* bytes, std::size_t size, std::uint64_t offset) const;
    // Bytes read: fewer than `size` at the end of the file or where it cannot be read (the
    // callers take a slot that reads short for one that is not whole).
    std::size_t ReadAt(void* bytes, std::size_t size, std::uint64_t offset) const;
    // Puts what was written on the disk.
    void Sync() const;

private:
    RegularFile m_File;
};

// What failed ("cannot be written") and the system's reason.
using StoreFileError = SystemFileError;

}  // namespace scan
