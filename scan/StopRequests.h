#pragma once

#include <atomic>

// While it lives, Ctrl-C and polite requests to end (SIGTERM; on Windows Ctrl+Break, closing
// the console, logging off) set `stop` instead of ending the process, so that a scan keeps
// its finished units and ends by itself. One at a time. One source per system
// (StopRequestsPosix.cpp, StopRequestsWindows.cpp).
class StopOnRequests {
public:
    explicit StopOnRequests(std::atomic<bool>& stop);
    ~StopOnRequests();
    StopOnRequests(const StopOnRequests&) = delete;
    StopOnRequests& operator=(const StopOnRequests&) = delete;
};
