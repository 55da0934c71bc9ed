/*
 * Implements StoreFile with positioned POSIX calls on the descriptor, so threads never share a
 * file offset. Each failure throws StoreFileError with strerror(errno) as its reason.
 */
#include "scan/StoreFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {

namespace {

[[noreturn]] void Fail(const char* failed) { throw StoreFileError(failed, std::strerror(errno)); }

}  // namespace

std::uint64_t StoreFile::Size() const {
    struct stat status {};
    if (::fstat(m_File.Descriptor(), &status) != 0) Fail("cannot be read");
    return static_cast<std::uint64_t>(status.st_size);
}

void StoreFile::WriteAt(const void* bytes, std::size_t size, std::uint64_t offset) const {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::pwrite(m_File.Descriptor(), p, size, static_cast<off_t>(offset));
        // An interrupted call has moved no bytes and is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin without progress.
        if (n <= 0) Fail("cannot be written");
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
}

std::size_t StoreFile::ReadAt(void* bytes, std::size_t size, std::uint64_t offset) const {
    auto* p = static_cast<char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_File.Descriptor(), p + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // End of file or an error ends the read early; callers take the short count for a slot
        // that is not whole.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void StoreFile::Sync() const {
    // fdatasync puts the data, and the metadata needed to read it back, on disk.
    if (::fdatasync(m_File.Descriptor()) != 0) Fail("cannot be written to disk");
}

}  // namespace scan
