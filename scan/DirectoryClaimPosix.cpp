/*
 * Claims a scan or merge output directory on POSIX systems. It makes the directory's parents and
 * the directory itself, opens the directory, and takes an exclusive flock on that descriptor. The
 * lock lasts as long as the claim holds the descriptor open.
 */
#include "scan/DirectoryClaim.h"

#include "core/Utf8Path.h"
#include "scan/Refusal.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace scan {

DirectoryClaim::DirectoryClaim(const fs::path& directory) {
    std::error_code error;
    if (directory.has_parent_path()) fs::create_directories(directory.parent_path(), error);
    // An existing directory is accepted. Errors from making the parents are ignored above, so a
    // missing parent shows up as this mkdir's error.
    if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
        throw std::runtime_error("\"" + Utf8FromPath(directory) + "\" cannot be made: " + std::strerror(errno) + ".");
    }
    m_Fd = FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_Fd.IsOpen()) {
        throw std::runtime_error("\"" + Utf8FromPath(directory) + "\" cannot be opened: " + std::strerror(errno) + ".");
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for it.
    if (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        throw Refusal("\"" + Utf8FromPath(directory) + "\" is in use by another scan or merge that is still running; "
                      "wait for it to end, or stop it, or choose another directory.");
    }
}

// Closing m_Fd through FileDescriptor's destructor is what lets the flock go.
DirectoryClaim::~DirectoryClaim() = default;

}  // namespace scan
