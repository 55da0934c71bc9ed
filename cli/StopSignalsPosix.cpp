#include "cli/StopSignals.h"
#include "cli/StopSignalsRecord.h"

#include "core/ReplacingFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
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
    // A request that came while the program started, with the signals blocked from the first
    // (StopSignalsAtStartPosix.cpp), ends it here, before any work.
    const timespec now{0, 0};
    if (const int early = ::sigtimedwait(&signals, nullptr, &now); early > 0) {
        RecordStopSignal(early);
        EndOnSignal(early);
    }
    try {
        std::thread([signals] {
            int signal = 0;
            while (::sigwait(&signals, &signal) != 0) {
            }
            if (!RecordStopSignal(signal)) EndOnSignal(signal);
            // The work ends itself; should it still run after the grace (waiting on a file or a
            // pipe, say), or should a second request come, the process ends here.
            timespec left{kStopGraceSeconds, 0};
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStopGraceSeconds);
            while (::sigtimedwait(&signals, nullptr, &left) < 0 && errno == EINTR) {
                const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
                if (rest.count() <= 0) break;
                left = {static_cast<time_t>(rest.count() / 1'000'000'000), static_cast<long>(rest.count() % 1'000'000'000)};
            }
            EndOnSignal(signal);
        }).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

}  // namespace cli
