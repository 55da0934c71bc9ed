#include "tests/support/TestFiles.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_Previous = static_cast<long>(limit.rlim_cur);
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_Previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_PreviousHandler);
}

FifoReader::FifoReader(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
    m_Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_Fd < 0) throw std::runtime_error("cannot open the FIFO " + path.string());
}

FifoReader::~FifoReader() { ::close(m_Fd); }

std::string FifoReader::Available() {
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = ::read(m_Fd, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(got));
    return all;
}

std::string FifoReader::ReadToEnd() {
    ::fcntl(m_Fd, F_SETFL, 0);  // wait for data
    std::string all;
    char buffer[4096];
    for (ssize_t got; (got = ::read(m_Fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0) all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
}
