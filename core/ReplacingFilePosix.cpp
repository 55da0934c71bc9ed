#include "core/ReplacingFile.h"

#include "core/PendingTemporaries.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP

std::atomic<bool> g_ForceNamedTemporaries{false};

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links of the last component; 0, or the reason it cannot.
int ResolveLinks(std::string path, std::string& resolved) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            resolved = path;
            return 0;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0) return errno;
        if (static_cast<std::size_t>(length) == sizeof link) return ENAMETOOLONG;
        std::string next(link, static_cast<std::size_t>(length));
        if (next.front() != '/') {
            const std::size_t slash = path.find_last_of('/');
            if (slash != std::string::npos) next.insert(0, path, 0, slash + 1);
        }
        path = std::move(next);
    }
    return ELOOP;
}

// Whether a target that exists (`status`, links followed) is written in place: a device, a FIFO,
// or a file that the kernel finds elsewhere than its links name, as /proc's links
// (/dev/stdout, say) do.
bool WrittenInPlace(const struct stat& status, const std::string& resolved) {
    struct stat named {};
    const bool sameFile =
        ::stat(resolved.c_str(), &named) == 0 && named.st_dev == status.st_dev && named.st_ino == status.st_ino;
    return !S_ISREG(status.st_mode) || !sameFile;
}

// Gives the unnamed file `fd` the name `name`; the name must not exist.
int LinkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    // Without /proc, linking by descriptor needs privileges, but may still work.
    if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// The process id in a named temporary "<name>.partial-<pid>-<n>" of `name`, or 0 when
// `entry` is no such name.
pid_t PartialOwner(std::string_view entry, std::string_view name) {
    constexpr std::string_view kPartial = ".partial-";
    if (!entry.starts_with(name) || entry.substr(name.size(), kPartial.size()) != kPartial) return 0;
    const std::string_view rest = entry.substr(name.size() + kPartial.size());
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    const long long pid = std::stoll(std::string(rest.substr(0, dash)));
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the named temporaries of `resolved` that a run killed before its rename left behind.
// One is removed only when it is certain to be nobody's: its process is gone (no process of
// that id, so neither a live run nor one whose id was taken again), it is a regular file, and
// no one holds its lock, which every writer takes as soon as its temporary exists (a run on
// another machine sharing the folder, or in another process namespace, holds it too).
void RemoveLeftovers(const std::string& resolved) {
    const std::string directory = DirectoryOf(resolved);
    const std::size_t slash = resolved.find_last_of('/');
    const std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) return;
    DIR* entries = ::fdopendir(directoryFd);
    if (!entries) {
        ::close(directoryFd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = PartialOwner(entry->d_name, name);
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const int fd = ::openat(directoryFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Still the file that was opened and checked when its name goes.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(directoryFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            ::unlinkat(directoryFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(entries);
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

unsigned long ThisProcessId() { return static_cast<unsigned long>(::getpid()); }

void RemoveFile(const std::string& name) { ::unlink(name.c_str()); }

ReplacingFile::ReplacingFile(std::string target, std::string description, Target kind)
    : m_Target(std::move(target)), m_Description(std::move(description)) {
    try {
        if (m_Target.empty()) Fail("cannot be created", ENOENT);
        const bool regularOnly = kind == Target::RegularOnly;
        std::string resolved = m_Target;
        if (const int error = regularOnly ? 0 : ResolveLinks(m_Target, resolved)) Fail("cannot be created", error);
        struct stat status {};
        if ((regularOnly ? ::lstat(m_Target.c_str(), &status) : ::stat(m_Target.c_str(), &status)) == 0) {
            if (regularOnly && !S_ISREG(status.st_mode)) {
                throw ReplacingFileError("The " + m_Description + " \"" + m_Target + "\" cannot be created: it is " +
                                         (S_ISLNK(status.st_mode) ? "a symbolic link" : S_ISDIR(status.st_mode) ? "a directory"
                                          : S_ISFIFO(status.st_mode) ? "a FIFO" : "a device or the like") +
                                         ", not a regular file.");
            }
            if (S_ISDIR(status.st_mode)) Fail("cannot be created", EISDIR);
            if (WrittenInPlace(status, resolved)) {
                OpenInPlace(S_ISFIFO(status.st_mode) ? ENXIO : 0);
                return;
            }
            m_bEarlierFile = true;
            m_Mode = status.st_mode & 07777;
            m_Owner = status.st_uid;
            m_Group = status.st_gid;
            m_LockFd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NOFOLLOW : 0));
            // A file we may not read cannot be locked, but it can still be replaced.
            if (m_LockFd < 0 && errno != EACCES) Fail("cannot be created", errno);
            if (m_LockFd >= 0 && ::flock(m_LockFd, LOCK_EX | LOCK_NB) != 0) {
                if (errno == EWOULDBLOCK) FailHeld();
                Fail("cannot be locked", errno);
            }
        } else if (errno != ENOENT) {
            Fail("cannot be created", errno);
        }
        OpenBeside(resolved);
    } catch (...) {
        Release();
        throw;
    }
}

ReplacingFile::~ReplacingFile() { Release(); }

void ReplacingFile::OpenInPlace(int fifoError) {
    m_bInPlace = true;
    // Without O_NONBLOCK, opening a FIFO waits for a reader, for ever if none comes.
    m_Fd = ::open(m_Target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_Fd < 0) {
        if (errno == ENXIO && fifoError == ENXIO) {
            throw ReplacingFileError("The " + m_Description + " \"" + m_Target +
                                         "\" is a FIFO that no program reads from. Start the reader first, or "
                                         "write to a regular file.");
        }
        Fail("cannot be opened", errno);
    }
    const int flags = ::fcntl(m_Fd, F_GETFL);
    if (flags >= 0) ::fcntl(m_Fd, F_SETFL, flags & ~O_NONBLOCK);
}

void ReplacingFile::OpenBeside(const std::string& resolved) {
    m_Resolved = resolved;
    RemoveLeftovers(resolved);
    if (!g_ForceNamedTemporaries) {
        m_Fd = ::open(DirectoryOf(resolved).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        // EISDIR, EOPNOTSUPP or EINVAL: the kernel or the file system has no unnamed files.
        if (m_Fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail("cannot be created", errno);
    }
    // Locked before it has a name (a named one at once): a writer's temporary is never taken for
    // a leftover. Once committed, the new file is the one a second writer must find locked.
    if (m_Fd >= 0) ::flock(m_Fd, LOCK_EX | LOCK_NB);
    if (m_Fd < 0) {
        PendingFiles& pending = Pending();
        std::lock_guard lock(pending.mutex);
        if (pending.exiting) FailExiting("cannot be created");
        do {
            m_TempPath = UniqueTemporaryName(resolved);
            m_Fd = ::open(m_TempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_Fd < 0 && errno == EEXIST);
        if (m_Fd < 0) {
            m_TempPath.clear();
            Fail("cannot be created", errno);
        }
        ::flock(m_Fd, LOCK_EX | LOCK_NB);
        pending.names.insert(m_TempPath);
    }
    if (m_bEarlierFile) {
        // The new file takes the earlier one's owner where we may give it (as root), and its
        // permissions.
        [[maybe_unused]] const int ignored = ::fchown(m_Fd, m_Owner, m_Group);
        if (::fchmod(m_Fd, m_Mode) != 0) Fail("cannot be created", errno);
    }
}

void ReplacingFile::Write(std::string_view bytes) {
    if ((m_bCommitted || m_bPrepared) && !m_bInPlace) throw std::logic_error("ReplacingFile: written after Commit");
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_Fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot be written", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string ReplacingFile::WrittenBytes() const {
    if (m_bInPlace) throw std::logic_error("ReplacingFile: a file written in place cannot be read back");
    struct stat status {};
    if (::fstat(m_Fd, &status) != 0) Fail("cannot be read back", errno);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t read = ::pread(m_Fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) Fail("cannot be read back", read < 0 ? errno : EIO);
        done += static_cast<std::size_t>(read);
    }
    return bytes;
}

// Everything that may fail, before any target changes: the content on disk, and a name beside
// the target that a rename can move over it.
void ReplacingFile::Prepare() {
    if (m_bInPlace || m_bPrepared || m_bCommitted) return;
    if (::fsync(m_Fd) != 0) Fail("cannot be written", errno);
    if (m_TempPath.empty()) NameBeside();
    m_bPrepared = true;
}

void ReplacingFile::NameBeside() {
    PendingFiles& pending = Pending();
    std::lock_guard lock(pending.mutex);
    if (pending.exiting) FailExiting("cannot be written");
    std::string beside;
    int error = 0;
    do {
        beside = UniqueTemporaryName(m_Resolved);
        error = LinkUnnamed(m_Fd, beside);
    } while (error == EEXIST);
    if (error != 0) Fail("cannot be written", error);
    m_TempPath = beside;
    pending.names.insert(m_TempPath);
}

// Called with the pending files' lock held.
void ReplacingFile::PutInPlace() {
    if (m_bInPlace || m_bCommitted) return;
    if (::rename(m_TempPath.c_str(), m_Resolved.c_str()) != 0) Fail("cannot be written", errno);
    Pending().names.erase(m_TempPath);
    m_TempPath.clear();
    m_bCommitted = true;
}

void ReplacingFile::Finish() {
    if (!m_bInPlace) {
        // The rename itself must survive a crash too.
        SyncDirectory(DirectoryOf(m_Resolved));
        if (m_LockFd >= 0) ::close(m_LockFd);
        m_LockFd = -1;
    }
    m_bCommitted = true;
}

void ReplacingFile::Release() {
    DiscardTemporary(m_TempPath);
    if (m_Fd >= 0) ::close(m_Fd);
    if (m_LockFd >= 0) ::close(m_LockFd);
    m_Fd = m_LockFd = -1;
}

void ReplacingFile::Fail(const char* what, int error) const {
    ThrowFileError(m_Description, m_Target, what, std::strerror(error));
}

void ReplacingFile::FailExiting(const char* what) const { Fail(what, EINTR); }

void ReplacingFile::CheckWritable(const std::string& target, const std::string& description) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        if (::access(target.c_str(), W_OK) != 0) {
            ThrowFileError(description, target, "cannot be opened", std::strerror(errno));
        }
        return;
    }
    ReplacingFile probe(target, description);
}

bool ReplacingFile::WritesInPlaceAt(const std::string& target) {
    std::string resolved;
    struct stat status {};
    return ResolveLinks(target, resolved) == 0 && ::stat(target.c_str(), &status) == 0 && !S_ISDIR(status.st_mode) &&
           WrittenInPlace(status, resolved);
}

std::string ReplacingFile::ResolveTarget(const std::string& path) {
    std::string resolved;
    if (const int error = ResolveLinks(path, resolved)) {
        throw ReplacingFileError("The file \"" + path + "\" cannot be created: " + std::strerror(error) + ".");
    }
    return resolved;
}

void ReplacingFile::ForceNamedTemporaries(bool force) { g_ForceNamedTemporaries = force; }
