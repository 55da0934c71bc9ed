/*
 * Blocks SIGINT and SIGTERM and waits for them on one detached thread, which discards unfinished
 * files, prints a notice and exits.
 */
#include "cli/InterruptWatch.h"

#include "core/ReplacingFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

[[noreturn]] void EndOnSignal(int signal) {
    ReplacingFile::DiscardAllForExit();
    std::fflush(stdout);  // what earlier runs printed
    // On a terminal, the progress line and the shell's "^C" are on the current line.
    const char message[] = "\nraftmere-sim: interrupted; files not yet complete were discarded.\n";
    // Off a terminal, the leading line feed is skipped so the log does not get an empty line.
    const int skip = ::isatty(STDERR_FILENO) == 1 ? 0 : 1;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message + skip, sizeof message - 1 - skip);
    ::_exit(128 + signal);
}

}  // namespace

void ReportFailedWritesInsteadOfSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void WatchForInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
    try {
        std::thread([interrupts] {
            int signal = 0;
            // sigwait is retried until it returns a signal.
            while (::sigwait(&interrupts, &signal) != 0) {
            }
            // If the thread cannot start, the signals are unblocked again so that they keep their
            // default effect.
            EndOnSignal(signal);
        }).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_UNBLOCK, &interrupts, nullptr);
    }
}
