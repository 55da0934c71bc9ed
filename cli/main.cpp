// raftmere-sim: the simulation of the Raftmere desktop program, run from the command line.

#include "cli/CommandLine.h"
#include "cli/HelpText.h"
#include "cli/InterruptWatch.h"
#include "cli/ProcessStart.h"
#include "cli/RunSeries.h"
#include "scan/ScanCommand.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kExitRunFailed = 1;
constexpr int kExitBadUsage = 2;

void PrintError(const char* message) { std::fprintf(stderr, "raftmere-sim: %s\n", message); }

// Messages that never reached standard output (a full disk, a closed pipe) are a failure too.
int FinishStandardOutput(int status) {
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && StandardOutputGiven()) {
        PrintError("standard output could not be written.");
        return status == 0 ? kExitRunFailed : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    KeepStandardStreamsOpen();
    ReportFailedWritesInsteadOfSignals();
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    // Scans watch for Ctrl-C in their own way: they keep the units that finished.
    if (!arguments.empty() && (arguments.front() == "scan" || arguments.front() == "merge")) {
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
        const int status = arguments.front() == "scan" ? RunScanCommand(rest) : RunMergeCommand(rest);
        return FinishStandardOutput(status);
    }
    WatchForInterrupts();
    CommandLineOptions options;
    try {
        options = ParseCommandLine(arguments);
    } catch (const UsageError& error) {
        PrintError(error.what());
        std::fputs("Run \"raftmere-sim --help\" for the options and their limits.\n", stderr);
        return kExitBadUsage;
    }
    if (options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return FinishStandardOutput(0);
    }
    try {
        RunSeries(options, isatty(STDERR_FILENO) == 1);
    } catch (const std::exception& error) {
        PrintError(error.what());
        return FinishStandardOutput(kExitRunFailed);
    }
    return FinishStandardOutput(0);
}
