#pragma once

#include "scan/SystemFileError.h"

#ifndef _WIN32
#include "core/FileDescriptor.h"
#endif

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace scan {

// The file of a scan's unit results: read and written at given offsets, by several threads at
// once, and synced to disk when the scan asks. One source per system (StoreFilePosix.cpp with
// pread/pwrite, StoreFileWindows.cpp with positioned ReadFile/WriteFile).
class StoreFile {
public:
    enum class Mode {
        Create,  // a new file; fails when one is there
        Update,  // the file there, made when missing, read and written
        Read,    // the file there, read only
    };

    // Throws StoreFileError, or StoreFileNotRegular when the path names no regular file.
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
#ifdef _WIN32
    void* m_Handle = nullptr;
#else
    FileDescriptor m_Fd;
#endif
};

// What failed ("cannot be written") and the system's reason.
using StoreFileError = SystemFileError;

class StoreFileNotRegular : public std::runtime_error {
public:
    StoreFileNotRegular() : std::runtime_error("not a regular file") {}
};

}  // namespace scan
