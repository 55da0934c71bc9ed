#include "cli/ProcessStart.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void KeepStandardStreamsOpen() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            std::_Exit(1);
        }
    }
}

bool StandardOutputGiven() { return true; }
