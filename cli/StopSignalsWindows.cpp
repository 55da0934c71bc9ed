#include "cli/StopSignals.h"
#include "cli/StopSignalsRecord.h"

#include "core/ReplacingFile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace cli {

namespace {

// The signals a shell on Linux would see: Ctrl+C is the interrupt from the keyboard (SIGINT);
// Ctrl+Break (what a program sends another to stop it), closing the console, logging off and
// shutting down are the polite requests to end (SIGTERM).
constexpr int kInterrupt = 2;
constexpr int kTerminate = 15;

[[noreturn]] void EndOnSignal(int signal) {
    ReplacingFile::DiscardAllForExit();
    std::fflush(stdout);  // what earlier runs printed
    // In a console, the progress line and the echoed "^C" are on the current line.
    const char message[] = "\nraftmere-sim: interrupted; files not yet complete were discarded.\n";
    const int skip = ::_isatty(2) ? 0 : 1;
    [[maybe_unused]] const int written = ::_write(2, message + skip, sizeof message - 1 - skip);
    std::_Exit(128 + signal);
}

std::atomic<int> g_Requests{0};

// Ends the process once the work has had its grace to end by itself.
DWORD WINAPI EndAfterGrace(void*) {
    ::Sleep(static_cast<DWORD>(kStopGraceSeconds) * 1000);
    EndOnSignal(StopSignal());
}

// Windows runs this on a thread of its own.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    const int signal = event == CTRL_C_EVENT ? kInterrupt : kTerminate;
    if (!RecordStopSignal(signal)) EndOnSignal(signal);
    // The work ends itself; should it still run after the grace (waiting on a file or a pipe,
    // say), or should a second request come, the process ends here.
    if (g_Requests.fetch_add(1) > 0) EndOnSignal(StopSignal());
    if (const HANDLE timer = ::CreateThread(nullptr, 0, EndAfterGrace, nullptr, 0, nullptr)) ::CloseHandle(timer);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Closing the console, logging off or shutting down ends the process as soon as this
    // returns: wait, so that the work can end by itself (Windows allows a few seconds).
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

// Windows raises no signal for a write past a limit or into a closed pipe: the write fails.
void ReportFailedWritesInsteadOfSignals() {}

void WatchForStopSignals() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

}  // namespace cli
