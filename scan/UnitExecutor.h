#pragma once

#include "scan/ScanGrid.h"
#include "scan/UnitQueue.h"
#include "scan/UnitRunner.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scan {

// The one way a scan runs its units: locally on all cores, on MPI rank 0 beside its messaging,
// and on the ranks that serve units. Each worker (a thread of its own, or the calling thread
// in WorkHere) keeps a workspace from one unit to the next, takes units from `next` until it
// gives none, and hands each outcome to `finished`.
class UnitExecutor {
public:
    // The next unit to run; nothing when there is none (or the work is stopping). Calls never overlap.
    using NextUnit = std::function<std::optional<std::int64_t>()>;
    // Told of each unit as it ends, given up ones included; calls never overlap.
    using Finished = std::function<void(UnitOutcome)>;

    // Starts `threads` workers (0: none, for a caller that works in WorkHere alone).
    UnitExecutor(const ScanGrid& grid, std::atomic<bool>& stop, NextUnit next, Finished finished, int threads);
    ~UnitExecutor();
    UnitExecutor(const UnitExecutor&) = delete;
    UnitExecutor& operator=(const UnitExecutor&) = delete;

    // Works on the calling thread as well, until `next` gives no unit.
    void WorkHere();
    // Whether every started worker has ended.
    bool Done() const { return m_Running.load() == 0; }
    // Waits for the workers. Rethrows the first exception thrown by `finished`, which also set
    // `stop` so that the other workers gave up their units. Returns the load of each worker
    // (the threads in order, then the calling thread when it worked).
    std::vector<WorkerLoad> Finish();

private:
    void Work(WorkerLoad& load);
    void Join();

    const ScanGrid& m_Grid;
    std::atomic<bool>& m_Stop;
    NextUnit m_Next;
    Finished m_Finished;
    const ScanClock m_Clock;
    std::vector<WorkerLoad> m_Loads;  // one per thread, then the caller's
    std::vector<std::thread> m_Threads;
    std::atomic<int> m_Running = 0;
    bool m_CallerWorked = false;
    std::mutex m_NextMutex;
    std::mutex m_FinishedMutex;
    std::exception_ptr m_Error;  // guarded by m_FinishedMutex
};

// Passes a unit's outcome on to the sink: its record, or its failure; a unit given up is not passed on.
void DeliverOutcome(const UnitOutcome& outcome, UnitSink& sink);

}  // namespace scan
