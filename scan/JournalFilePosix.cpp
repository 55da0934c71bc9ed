#include "scan/JournalFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, std::strerror(errno)); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode) {
    m_Fd = FileDescriptor(mode == Mode::CreateNew ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)
                                                  : ::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!m_Fd.IsOpen()) Fail("written");
    if (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EWOULDBLOCK) throw JournalHeldError();
    Fail("written");
}

JournalFile::~JournalFile() = default;

void JournalFile::Truncate(std::uint64_t length) {
    if (::ftruncate(m_Fd.Get(), static_cast<off_t>(length)) != 0 || ::lseek(m_Fd.Get(), 0, SEEK_END) < 0) Fail("written");
}

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_Fd.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fdatasync(m_Fd.Get()) != 0) Fail("synced");
}
