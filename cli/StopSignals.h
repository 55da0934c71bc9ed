#pragma once

#include <atomic>

// SIGINT and SIGTERM reach raftmere-sim by one path: a thread that waits for them, while every
// other thread keeps them blocked. A signal sets the one stop flag of the process and records
// itself; then
//  - by default (plain runs, and scans before their units start) the process ends at once:
//    files not yet complete are discarded (earlier ones stay as they were),
//    "raftmere-sim: interrupted; ..." goes to standard error, and the exit status is 128 plus
//    the signal number (130, 143), as shells expect;
//  - while a WorkStopsItself object lives (a scan's units), nothing more: the work reads the
//    flag, gives up what is under way, keeps what is finished and ends with that status itself.
//    Work that has not ended kStopGraceSeconds later (blocked on a file, a pipe, a disk), or a
//    second request, ends the process as by default: a stop request ends every wait.
// The signals are blocked from before the libraries' initializers run (StopSignalsAtStart), so
// that one sent while the program starts waits for the thread and ends it the same way.
namespace cli {

// How long work that stops itself may take to end after a stop request.
inline constexpr int kStopGraceSeconds = 10;

// Call first in main, before any other thread starts: every later thread inherits the blocked
// signals. Where the waiting thread cannot start, the signals keep their usual effect, which
// loses no earlier file either.
void WatchForStopSignals();

// The stop flag: set by a signal, or by work that must end early (a scan whose results can no
// longer be stored).
std::atomic<bool>& StopFlag();

// The signal that set the flag; 0 when none did.
int StopSignal();

class WorkStopsItself {
public:
    WorkStopsItself();
    ~WorkStopsItself();
    WorkStopsItself(const WorkStopsItself&) = delete;
    WorkStopsItself& operator=(const WorkStopsItself&) = delete;
};

// Turns SIGXFSZ and SIGPIPE into failed writes that the run or scan reports, instead of deaths.
void ReportFailedWritesInsteadOfSignals();

}  // namespace cli
