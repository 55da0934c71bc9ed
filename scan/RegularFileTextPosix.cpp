/*
 * Reads a whole regular file on POSIX, refusing anything that fstat does not call regular.
 */
#include "scan/RegularFileText.h"

#include "core/FileDescriptor.h"

#include <cerrno>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scan {

std::string ReadRegularFileText(const std::filesystem::path& path, std::size_t limit) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // std::system_error keeps the errno code for callers that report in the system's terms.
    if (!fd.IsOpen()) throw std::system_error(errno, std::generic_category());
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) throw std::system_error(errno, std::generic_category());
    if (!S_ISREG(status.st_mode)) throw NotRegularFileError();
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd.Get(), buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category());
        text.append(buffer, static_cast<std::size_t>(n));
        // Reading stops once the text is past limit, so it can hold up to one chunk more: with
        // limit 10 and a large file, up to the first 65536 bytes come back.
        if (text.size() > limit) break;
    }
    return text;
}

}  // namespace scan
