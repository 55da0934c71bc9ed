#pragma once

#include "scan/RegularFile.h"
#include "scan/SystemFileError.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The file of a scan's journal, written record by record and synced to disk when the scan asks.
// One source per system (JournalFilePosix.cpp, JournalFileWindows.cpp). The scan's directory is
// held by DirectoryClaim, so the journal itself takes no lock. It is opened by RegularFile's rule:
// whatever else is found under its name (a link, a FIFO, a device, a directory) is refused,
// never followed, written or waited on.
class JournalFile {
public:
    enum class Mode {
        CreateNew,  // fails when the file is there
        Replace,    // a new empty file, in place of one there
    };

    // Throws JournalFileError ("written anew: it is a symbolic link, not a regular file").
    JournalFile(const std::filesystem::path& path, Mode mode);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Writes all of `bytes` at the end.
    void Append(std::string_view bytes);
    // Puts what was written on the disk.
    void Sync();
    // Gives the open file the name `path`, in place of a file there (both in one folder).
    void MoveTo(const std::filesystem::path& path);

private:
    scan::RegularFile m_File;  // closed on every path out, the constructor's included
    std::filesystem::path m_Path;
};

// What failed ("written", "synced") and the system's reason.
using JournalFileError = SystemFileError;

// The journal's file opened for `mode` (for JournalFile's sources); throws JournalFileError.
scan::RegularFile OpenJournalFile(const std::filesystem::path& path, JournalFile::Mode mode);
