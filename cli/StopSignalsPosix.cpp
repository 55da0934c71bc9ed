#include "cli/StopSignals.h"
#include "cli/StopSignalsRecord.h"

#include "core/ReplacingFile.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace cli {

namespace {

[[noreturn]] void EndOnSignal(int signal) {
    ReplacingFile::DiscardAllForExit();
    std::fflush(stdout);  // what earlier runs printed
    // On a terminal, the progress line and the shell's "^C" are on the current line.
    const char message[] = "\nraftmere-sim: interrupted; files not yet complete were discarded.\n";
    const int skip = ::isatty(STDERR_FILENO) == 1 ? 0 : 1;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message + skip, sizeof message - 1 - skip);
    ::_exit(128 + signal);
}

}  // namespace

void ReportFailedWritesInsteadOfSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void WatchForStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread([signals] {
            for (;;) {
                int signal = 0;
                if (::sigwait(&signals, &signal) != 0) continue;
                if (!RecordStopSignal(signal)) EndOnSignal(signal);
            }
        }).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

}  // namespace cli
