#include "scan/JournalFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, std::strerror(errno)); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode) : m_Path(path) {
    const int flags = mode == Mode::CreateNew ? O_CREAT | O_EXCL : O_CREAT | O_TRUNC;
    m_Fd = FileDescriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644));
    if (!m_Fd.IsOpen()) Fail(mode == Mode::CreateNew ? "created" : "written anew");
}

JournalFile::~JournalFile() = default;

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_Fd.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void JournalFile::Sync() {
    if (::fdatasync(m_Fd.Get()) != 0) Fail("written to disk");
}

void JournalFile::MoveTo(const std::filesystem::path& path) {
    if (std::rename(m_Path.c_str(), path.c_str()) != 0) Fail("put in place");
    m_Path = path;
}
