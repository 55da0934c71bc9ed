/*
 * Keeps the stop state of the whole process in atomics, so that the thread taking signals and the
 * working threads share it without locks.
 */
#include "cli/StopSignals.h"

#include "cli/StopSignalsRecord.h"

namespace cli {

namespace {

std::atomic<bool> g_Stop = false;
std::atomic<int> g_Signal = 0;
std::atomic<bool> g_WorkStopsItself = false;

}  // namespace

std::atomic<bool>& StopFlag() { return g_Stop; }

int StopSignal() { return g_Signal.load(); }

WorkStopsItself::WorkStopsItself() { g_WorkStopsItself.store(true); }

WorkStopsItself::~WorkStopsItself() { g_WorkStopsItself.store(false); }

bool RecordStopSignal(int signal) {
    int none = 0;
    // The exchange succeeds only while g_Signal is still 0, so a second signal never replaces the
    // first.
    g_Signal.compare_exchange_strong(none, signal);
    g_Stop.store(true);
    return g_WorkStopsItself.load();
}

}  // namespace cli
