// raftmere-sim: the simulation of the Raftmere desktop program, run from the command line.

#include "RaftmereVersion.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/HelpText.h"
#include "cli/RunSeries.h"
#include "cli/StopSignals.h"
#include "plot/OffscreenApplication.h"
#include "scan/ScanCommand.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// A caller may start us with standard output or error closed. The data file would then get
// that descriptor, and the run's messages would be written into it; /dev/null takes the place.
void KeepStandardStreamsOpen() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            std::_Exit(cli::kExitFailed);
        }
    }
}

// Each composition frees scratch buffers of several megabytes and the next allocates them again.
// The C library would hand the freed top of the heap back to the system each time and fault the
// pages in anew, which triples the cost of small lattices; keep them for reuse instead.
void KeepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void PrintError(const char* message) { std::fprintf(stderr, "raftmere-sim: %s\n", message); }

// Messages that never reached standard output (a full disk, a closed pipe) are a failure too.
int FinishStandardOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("standard output could not be written.");
        return status == cli::kExitDone ? cli::kExitFailed : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    KeepStandardStreamsOpen();
    cli::WatchForStopSignals();
    cli::ReportFailedWritesInsteadOfSignals();
    KeepFreedMemoryForReuse();
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::fputs("raftmere-sim " RAFTMERE_VERSION " (build " RAFTMERE_BUILD_ID ")\n", stdout);
        return FinishStandardOutput(cli::kExitDone);
    }
    if (argc > 1 && (std::string(argv[1]) == "scan" || std::string(argv[1]) == "merge")) {
        const std::vector<std::string> rest(argv + 2, argv + argc);
        const plot::OffscreenApplication plots("raftmere-sim");  // the scans' plots draw text
        const int status = std::string(argv[1]) == "scan" ? scan::RunScanCommand(rest) : scan::RunMergeCommand(rest);
        return FinishStandardOutput(status);
    }
    cli::CommandLineOptions options;
    try {
        options = cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const cli::UsageError& error) {
        PrintError(error.what());
        std::fputs("Run \"raftmere-sim --help\" for the options and their limits.\n", stderr);
        return cli::kExitBadUsage;
    }
    if (options.showHelp) {
        std::fputs(cli::HelpText().c_str(), stdout);
        return FinishStandardOutput(cli::kExitDone);
    }
    try {
        cli::RunSeries(options, isatty(STDERR_FILENO) == 1);
    } catch (const std::exception& error) {
        PrintError(error.what());
        return FinishStandardOutput(cli::kExitFailed);
    }
    return FinishStandardOutput(cli::kExitDone);
}
