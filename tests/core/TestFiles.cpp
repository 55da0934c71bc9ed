/*
 * Helpers for file tests. It provides a temporary directory removed with its contents, whole-file
 * reading and writing in binary mode, and a scoped limit on the size of files this process writes.
 */
#include "TestFiles.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "raftmere-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the directory.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // Errors are swallowed so the destructor never throws.
    std::filesystem::remove_all(m_Path, ignored);
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps carriage returns, so tests can detect them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_Previous = static_cast<long>(limit.rlim_cur);
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
    // process.
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit was changed, so only it is restored, along with the earlier signal
    // handler.
    limit.rlim_cur = static_cast<rlim_t>(m_Previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_PreviousHandler);
}
