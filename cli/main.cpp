// raftmere-sim: the simulation of the Raftmere desktop program, run from the command line.

#include "RaftmereVersion.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/HelpText.h"
#include "cli/MergeCommand.h"
#include "cli/ProcessStart.h"
#include "cli/RunSeries.h"
#include "cli/ScanCommand.h"
#include "cli/StopSignals.h"

#ifdef RAFTMERE_WITH_QT
#include "plot/OffscreenApplication.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

void PrintError(const char* message) { std::fprintf(stderr, "raftmere-sim: %s\n", message); }

// Messages that never reached standard output (a full disk, a closed pipe) are a failure too.
int FinishStandardOutput(int status) {
    // Fails only when standard output counts as given, and turns success into failure while
    // keeping any failure status that was already set.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && StandardOutputGiven()) {
        PrintError("standard output could not be written.");
        return status == cli::kExitDone ? cli::kExitFailed : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Stop signals are watched before any other thread starts, so that every later thread inherits
    // the blocked signals.
    KeepStandardStreamsOpen();
    cli::WatchForStopSignals();
    cli::ReportFailedWritesInsteadOfSignals();
    KeepFreedMemoryForReuse();
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    // --version is recognised only as the sole argument.
    if (arguments.size() == 1 && arguments.front() == "--version") {
        std::fputs("raftmere-sim " RAFTMERE_VERSION " (build " RAFTMERE_BUILD_ID ")\n", stdout);
        return FinishStandardOutput(cli::kExitDone);
    }
    // scan and merge parse their own arguments; everything else goes to ParseCommandLine below.
    if (!arguments.empty() && (arguments.front() == "scan" || arguments.front() == "merge")) {
        const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
#ifdef RAFTMERE_WITH_QT
        // Lives for the whole scan or merge, since it is scoped to this block.
        const plot::OffscreenApplication plots("raftmere-sim");  // the scans' plots draw text
#endif
        const int status = arguments.front() == "scan" ? cli::RunScanCommand(rest) : cli::RunMergeCommand(rest);
        return FinishStandardOutput(status);
    }
    cli::CommandLineOptions options;
    try {
        options = cli::ParseCommandLine(arguments);
    } catch (const cli::UsageError& error) {
        PrintError(error.what());
        std::fputs("Run \"raftmere-sim --help\" for the options and their limits.\n", stderr);
        // A usage error returns at once without flushing through FinishStandardOutput, as nothing
        // has been printed to standard output yet.
        return cli::ExitStatusOf(error);
    }
    if (options.showHelp) {
        std::fputs(cli::HelpText().c_str(), stdout);
        return FinishStandardOutput(cli::kExitDone);
    }
    try {
        // Progress is shown only when standard error is a terminal.
        cli::RunSeries(options, isatty(STDERR_FILENO) == 1);
    } catch (const std::exception& error) {
        PrintError(error.what());
        // The exit status is derived from the exception by ExitStatusOf, then checked against
        // standard output like any other.
        return FinishStandardOutput(cli::ExitStatusOf(error));
    }
    return FinishStandardOutput(cli::kExitDone);
}
