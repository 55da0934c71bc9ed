#include "scan/JournalFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, std::strerror(errno)); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode)
    : m_File(OpenJournalFile(path, mode)), m_Path(path) {
    // A leftover of an earlier resume is emptied only once it is known to be a regular file of
    // this folder.
    if (mode == Mode::Replace && ::ftruncate(m_File.Descriptor(), 0) != 0) Fail("written anew");
}

JournalFile::~JournalFile() = default;

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_File.Descriptor(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("written");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void JournalFile::Sync() {
    if (::fdatasync(m_File.Descriptor()) != 0) Fail("written to disk");
}

void JournalFile::MoveTo(const std::filesystem::path& path) {
    if (std::rename(m_Path.c_str(), path.c_str()) != 0) Fail("put in place");
    m_Path = path;
}
