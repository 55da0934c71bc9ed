/*
 * Opens a file for the scan on POSIX. The path is first asked with stat or lstat, then opened
 * without blocking. The open descriptor is then checked again through fstat, and that second check
 * is the one that decides.
 */
#include "scan/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a file of an unknown kind";
}

// What is at `path` (the link itself, unless links are followed); nothing when it is missing
// or a regular file.
const char* NotRegularAt(const std::filesystem::path& path, FileOpening::Links links) {
    struct stat status {};
    const int found = links == FileOpening::Links::Follow ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    // A missing path passes, so that open reports it or, with O_CREAT, makes it.
    if (found != 0 || S_ISREG(status.st_mode)) return nullptr;
    return KindOf(status.st_mode);
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, const FileOpening& opening) {
    // Asked first, so that a device is not even opened (opening some has effects of its own).
    if (const char* kind = NotRegularAt(path, opening.links)) throw NotRegularFileError(kind);
    // O_NONBLOCK lets a FIFO open without a writer; O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    flags |= opening.access == FileOpening::Access::Read ? O_RDONLY : O_RDWR;
    if (opening.creation == FileOpening::Creation::IfMissing) flags |= O_CREAT;
    if (opening.creation == FileOpening::Creation::New) flags |= O_CREAT | O_EXCL;
    // A link that appears after the first question makes open fail here instead of being followed.
    if (opening.links == FileOpening::Links::Refuse) flags |= O_NOFOLLOW;
    m_Fd = FileDescriptor(::open(path.c_str(), flags, 0644));
    if (!m_Fd.IsOpen()) {
        const int error = errno;
        // Put there since it was asked above.
        if (const char* kind = NotRegularAt(path, opening.links)) throw NotRegularFileError(kind);
        throw SystemFileError("cannot be opened", std::strerror(error), {error, std::generic_category()});
    }
    struct stat status {};
    if (::fstat(m_Fd.Get(), &status) != 0) {
        throw SystemFileError("cannot be opened", std::strerror(errno), {errno, std::generic_category()});
    }
    // The descriptor is checked again, since what is at the path can change between the first
    // question and the open.
    if (!S_ISREG(status.st_mode)) throw NotRegularFileError(KindOf(status.st_mode));
    // More than one name would let writes reach a file under another name.
    if (opening.access != FileOpening::Access::Read && status.st_nlink > 1) {
        throw NotRegularFileError("a hard link to a file that has other names");
    }
    m_OpenedSize = static_cast<std::uint64_t>(status.st_size);
    if (m_OpenedSize > opening.largest) throw FileTooLargeError(m_OpenedSize, opening.largest);
}

RegularFile::~RegularFile() = default;
RegularFile::RegularFile(RegularFile&& other) noexcept = default;
RegularFile& RegularFile::operator=(RegularFile&& other) noexcept = default;

std::size_t RegularFile::Read(void* bytes, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(m_Fd.Get(), bytes, size);
        // 0 is the end of the file; an interrupted read is retried.
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw SystemFileError("cannot be read", std::strerror(errno), {errno, std::generic_category()});
    }
}

}  // namespace scan
