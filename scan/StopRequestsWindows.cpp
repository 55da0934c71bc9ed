#include "scan/StopRequests.h"

#include <windows.h>

namespace {

std::atomic<bool>* g_Stop = nullptr;

// Windows runs this on a thread of its own.
BOOL WINAPI RequestStop(DWORD event) {
    g_Stop->store(true);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Closing the console, logging off or shutting down ends the process as soon as this
    // returns: wait, so that the scan can end by itself (Windows allows a few seconds).
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

StopOnRequests::StopOnRequests(std::atomic<bool>& stop) {
    g_Stop = &stop;
    ::SetConsoleCtrlHandler(RequestStop, TRUE);
}

StopOnRequests::~StopOnRequests() { ::SetConsoleCtrlHandler(RequestStop, FALSE); }
