#pragma once

#ifndef _WIN32
#include "core/FileDescriptor.h"
#endif

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The file of a scan's journal: locked while a scan writes it, so that a second scan of the
// same directory is refused, and synced to disk record by record. One source per system
// (JournalFilePosix.cpp with flock, JournalFileWindows.cpp with LockFileEx).
class JournalFile {
public:
    enum class Mode { CreateNew, OpenExisting };

    // Throws JournalFileError, or JournalHeldError when another scan holds the file.
    JournalFile(const std::filesystem::path& path, Mode mode);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Cuts the file to its first `length` bytes; appends go after them.
    void Truncate(std::uint64_t length);
    // Writes all of `bytes` at the end and syncs them to disk.
    void Append(std::string_view bytes);

private:
#ifdef _WIN32
    void* m_Handle = nullptr;
#else
    FileDescriptor m_Fd;  // closed on every path out, the constructor's included
#endif
};

// What failed ("written", "synced") and the system's reason ("No space left on device").
class JournalFileError : public std::runtime_error {
public:
    JournalFileError(std::string failed, std::string reason)
        : std::runtime_error(failed + ": " + reason), m_Failed(std::move(failed)), m_Reason(std::move(reason)) {}
    const std::string& Failed() const { return m_Failed; }
    const std::string& Reason() const { return m_Reason; }

private:
    std::string m_Failed;
    std::string m_Reason;
};

class JournalHeldError : public std::runtime_error {
public:
    JournalHeldError() : std::runtime_error("the journal is held by another scan") {}
};
