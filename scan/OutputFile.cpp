/*
 * Writes a file so that it appears whole or not at all: the bytes go to a fresh temporary beside
 * it, are flushed to disk, and the temporary is renamed over the path; each failure after the
 * temporary is made removes it and throws with the system's reason.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw std::runtime_error("The file \"" + path.string() + "\" cannot be written: " + std::strerror(error) + ".");
}

}  // namespace

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    std::string temporary = path.string() + ".partial-XXXXXX";
    // mkstemp replaces the XXXXXX in place, so temporary then holds the name it actually made.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail(path, errno);
    auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(path, error);
    };
    ::fchmod(fd, 0644);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) discard(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) discard(errno);
    if (::close(fd) != 0) {
        // errno is kept before unlink can change it.
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(path, error);
    }
}
