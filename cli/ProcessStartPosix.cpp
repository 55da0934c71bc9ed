/*
 * The POSIX start steps: arguments are taken as given, closed standard descriptors are reopened on
 * /dev/null, and glibc's malloc is tuned.
 */
#include "cli/ProcessStart.h"

#include "cli/ExitStatus.h"

#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void KeepStandardStreamsOpen() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // open returns the lowest free descriptor, so taking 0, 1 and 2 in order lands each on fd;
        // anything else exits at once.
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            std::_Exit(cli::kExitFailed);
        }
    }
}

bool StandardOutputGiven() { return true; }

void KeepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}
