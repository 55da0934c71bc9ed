#pragma once

#include "scan/SystemFileError.h"

#ifndef _WIN32
#include "core/FileDescriptor.h"
#endif

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

namespace scan {

// How a file of a scan folder, a shard or a grid is opened.
struct FileOpening {
    enum class Access { Read, ReadWrite };
    enum class Creation {
        Existing,   // fails when missing
        IfMissing,  // made when missing
        New,        // made; fails when anything is there
    };
    enum class Links {
        Refuse,  // the folder's own files, which the program never makes as links
        Follow,  // a file the user named (the grid on the command line)
    };
    Access access = Access::Read;
    Creation creation = Creation::Existing;
    Links links = Links::Refuse;
    // A larger file is refused before anything is read: for files read whole.
    std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    // Windows: renamed while it is open (a journal written beside and renamed into place), so it
    // is shared for removal; nothing else is, so that no file of a scan vanishes while in use.
    bool renamedWhileOpen = false;
};

// A file of a scan folder, a shard or a grid, opened by the one rule every such file follows:
//  - a symbolic link (on Windows a reparse point) is not followed unless the opening allows it;
//  - the open never waits: a FIFO is opened without blocking (a pipe or device on Windows does
//    not block), so that what it is can be asked;
//  - before any byte is read or written it is checked to be a regular file (fstat; GetFileType
//    and the attributes on Windows), of at most `largest` bytes, and, when it is to be written,
//    a file of one name only, so that writes cannot land in a file elsewhere through a hard link.
// Anything else is refused with NotRegularFileError naming what it is, never waited on.
// One source per system (RegularFilePosix.cpp, RegularFileWindows.cpp).
class RegularFile {
public:
    // Throws NotRegularFileError, FileTooLargeError, or SystemFileError ("cannot be opened" and
    // the system's reason, such as "No such file or directory").
    RegularFile(const std::filesystem::path& path, const FileOpening& opening);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Its size when it was opened.
    std::uint64_t OpenedSize() const { return m_OpenedSize; }
    // The next bytes from the file's position, at most `size`; 0 at the end. Throws SystemFileError.
    std::size_t Read(void* bytes, std::size_t size);

#ifdef _WIN32
    void* Handle() const { return m_Handle; }
#else
    int Descriptor() const { return m_Fd.Get(); }
#endif

private:
#ifdef _WIN32
    void* m_Handle = nullptr;
#else
    FileDescriptor m_Fd;
#endif
    std::uint64_t m_OpenedSize = 0;
};

// What was found in place of a regular file (Kind: "a FIFO", "a symbolic link", "a directory", ...);
// what() is the reason for a message: "it is a FIFO, not a regular file".
class NotRegularFileError : public std::runtime_error {
public:
    explicit NotRegularFileError(const std::string& kind)
        : std::runtime_error("it is " + kind + ", not a regular file"), m_Kind(kind) {}
    const std::string& Kind() const { return m_Kind; }

private:
    std::string m_Kind;
};

class FileTooLargeError : public std::runtime_error {
public:
    FileTooLargeError(std::uint64_t size, std::uint64_t largest)
        : std::runtime_error("it is " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(largest) + " it can hold"),
          m_Size(size), m_Largest(largest) {}
    std::uint64_t Size() const { return m_Size; }
    std::uint64_t Largest() const { return m_Largest; }

private:
    std::uint64_t m_Size;
    std::uint64_t m_Largest;
};

}  // namespace scan
