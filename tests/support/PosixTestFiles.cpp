/*
 * POSIX helpers for tests: a reaped process id, a temporary file-size limit, and two FIFO
 * wrappers. FileSizeLimit changes only the soft limit and ignores SIGXFSZ, restoring both when it
 * goes. FifoReader opens its read end without waiting. FifoWithoutWriter runs a watch thread that,
 * after a patience delay, briefly opens the write end so that a blocked reader sees end of file;
 * its destructor stops and joins that thread.
 */
#include "tests/support/TestFiles.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

int EndedProcessId() {
    const pid_t child = ::fork();
    // The child leaves with _exit, so it neither flushes the parent's copied stdio buffers nor
    // runs its exit handlers.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_Previous = static_cast<long>(limit.rlim_cur);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
    // ending the process.
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is put back; the hard limit was never changed.
    limit.rlim_cur = static_cast<rlim_t>(m_Previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_PreviousHandler);
}

FifoReader::FifoReader(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
    // O_NONBLOCK lets the read end open even though no writer has the FIFO open yet.
    m_Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_Fd < 0) throw std::runtime_error("cannot open the FIFO " + path.string());
}

FifoReader::~FifoReader() { ::close(m_Fd); }

std::string FifoReader::Available() {
    std::string all;
    char buffer[4096];
    // On a non-blocking descriptor, read returns -1 when the pipe is empty and 0 when no writer is
    // open, and either ends the loop.
    for (ssize_t got; (got = ::read(m_Fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(got));
    return all;
}

std::string FifoReader::ReadToEnd() {
    ::fcntl(m_Fd, F_SETFL, 0);  // wait for data
    std::string all;
    char buffer[4096];
    // Now blocking, read returns 0 only once every writer has closed; a negative result, such as
    // an interrupted read, just tries again.
    for (ssize_t got; (got = ::read(m_Fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0) all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
}

FifoWithoutWriter::FifoWithoutWriter(const fs::path& path, std::chrono::milliseconds patience) : m_Path(path) {
    if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
    m_Watch = std::thread([this, patience] {
        std::unique_lock lock(m_Mutex);
        // Returns at once if the destructor asks for a stop before the patience runs out.
        if (m_Stop.wait_for(lock, patience, [this] { return m_bStopping; })) return;
        // Opening for writing without waiting succeeds only while a reader has the FIFO open.
        while (!m_Stop.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_bStopping; })) {
            const int fd = ::open(m_Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // The non-blocking open fails while no reader waits, so the loop retries every 100 ms
            // until stopped.
            if (fd < 0) continue;
            ::close(fd);
            m_bReleased = true;
        }
    });
}

FifoWithoutWriter::~FifoWithoutWriter() {
    {
        std::lock_guard lock(m_Mutex);
        // The flag is set under the mutex so that the watch thread cannot miss the wake-up between
        // checking it and waiting.
        m_bStopping = true;
    }
    m_Stop.notify_all();
    m_Watch.join();
}
