#pragma once

// Makes SIGINT and SIGTERM end raftmere-sim cleanly at any moment: files not yet complete are
// discarded (earlier ones stay as they were), "raftmere-sim: interrupted; ..." goes to standard
// error, and the exit status is 128 plus the signal number (130, 143), as shells expect.
// On Windows (InterruptWatchWindows.cpp) the console's events do the same: Ctrl+C ends with
// 130; Ctrl+Break, closing the console, logging off and shutting down with 143.
//
// Call first in main, before any other thread starts: every later thread inherits the blocked
// signals and leaves them to the watching thread. Where that thread cannot start, the signals
// keep their usual effect, which loses no earlier file either.
void WatchForInterrupts();

// Turns SIGXFSZ and SIGPIPE into failed writes that the run or scan reports, instead of deaths.
void ReportFailedWritesInsteadOfSignals();
