#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A fresh empty directory, removed with everything in it at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    // Names of the entries, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path m_Path;
};

// Names of the entries of any directory, sorted.
std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);
// Lines without their line feeds; a final line feed ends the last line.
std::vector<std::string> SplitLines(const std::string& text);
// The comma-separated fields of a line of CSV without quotes.
std::vector<std::string> CsvFields(const std::string& line);

#ifndef _WIN32
// The id of a process that has ended and was reaped: no process has it now.
int EndedProcessId();

// Limits the size of the files this process writes, so that a write past it fails ("File too
// large") as on a full disk; restored when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();

private:
    long m_Previous;
    void (*m_PreviousHandler)(int);
};

// A FIFO made at `path` with its reading end open, so that a writer can open it at once.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    // What the pipe holds now, without waiting.
    std::string Available();
    // Everything until the last writer closes; call it once a writer has opened the FIFO.
    std::string ReadToEnd();

private:
    int m_Fd = -1;
};

// A FIFO made at `path` that nobody writes to: a reader that opens it waits for a writer. Should
// one still wait after `patience`, the object becomes that writer for a moment and goes, so the
// reader sees end of file and the test can go on to fail instead of hanging. HadToRelease tells.
class FifoWithoutWriter {
public:
    explicit FifoWithoutWriter(const std::filesystem::path& path,
                               std::chrono::milliseconds patience = std::chrono::seconds(20));
    ~FifoWithoutWriter();
    FifoWithoutWriter(const FifoWithoutWriter&) = delete;
    FifoWithoutWriter& operator=(const FifoWithoutWriter&) = delete;
    bool HadToRelease() const { return m_bReleased; }

private:
    std::filesystem::path m_Path;
    std::mutex m_Mutex;
    std::condition_variable m_Stop;
    bool m_bStopping = false;
    std::atomic<bool> m_bReleased{false};
    std::thread m_Watch;
};
#endif
