#include "cli/InterruptWatch.h"

#include "core/ReplacingFile.h"

#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace {

// The statuses a shell on Linux sees for SIGINT and SIGTERM.
constexpr int kExitInterrupted = 128 + 2;
constexpr int kExitTerminated = 128 + 15;

// Windows runs this on a thread of its own: Ctrl+C is the interrupt from the keyboard;
// Ctrl+Break (what a program sends another to stop it), closing the console, logging off and
// shutting down are the polite requests to end.
BOOL WINAPI EndOnConsoleEvent(DWORD event) {
    ReplacingFile::DiscardAllForExit();
    std::fflush(stdout);  // what earlier runs printed
    // In a console, the progress line and the echoed "^C" are on the current line.
    const char message[] = "\nraftmere-sim: interrupted; files not yet complete were discarded.\n";
    const int skip = ::_isatty(2) ? 0 : 1;
    [[maybe_unused]] const int written = ::_write(2, message + skip, sizeof message - 1 - skip);
    std::_Exit(event == CTRL_C_EVENT ? kExitInterrupted : kExitTerminated);
}

}  // namespace

// Windows raises no signal for a write past a limit or into a closed pipe: the write fails.
void ReportFailedWritesInsteadOfSignals() {}

void WatchForInterrupts() { ::SetConsoleCtrlHandler(EndOnConsoleEvent, TRUE); }
