/*
 * Runs scan units on a fixed number of worker threads plus, optionally, the calling thread. Each
 * worker takes a unit number from the shared next function under one mutex, runs the unit in its
 * own workspace, and reports the outcome under a second mutex. The first exception from the report
 * callback is stored and sets stop. Finish rethrows it after all threads are joined.
 */
#include "scan/UnitExecutor.h"

#include "core/WorkerThreads.h"

namespace scan {

UnitExecutor::UnitExecutor(const ScanGrid& grid, std::atomic<bool>& stop, NextUnit next, Finished finished,
                           int threads)
    : m_Grid(grid), m_Stop(stop), m_Next(std::move(next)), m_Finished(std::move(finished)),
      m_Loads(static_cast<std::size_t>(threads) + 1) {
    // Reserving up front means push_back never reallocates, so a thread that has started is always
    // stored and later joined.
    m_Threads.reserve(static_cast<std::size_t>(threads));
    try {
        for (int i = 0; i < threads; ++i) {
            // Counted before the thread starts, so the thread's own decrement can never come first
            // and make Done report true early. The count is undone when the start throws.
            ++m_Running;
            try {
                m_Threads.push_back(StartWorkerThread([this, i] {
                    Work(m_Loads[static_cast<std::size_t>(i)]);
                    --m_Running;
                }));
            } catch (...) {
                --m_Running;
                throw;
            }
        }
    } catch (...) {
        m_Stop = true;  // the workers already started give up their units and end
        Join();
        throw;
    }
}

UnitExecutor::~UnitExecutor() { Join(); }

void UnitExecutor::Join() {
    for (std::thread& thread : m_Threads) {
        if (thread.joinable()) thread.join();
    }
}

void UnitExecutor::WorkHere() {
    m_CallerWorked = true;
    Work(m_Loads.back());
}

std::vector<WorkerLoad> UnitExecutor::Finish() {
    Join();
    if (m_Error) std::rethrow_exception(m_Error);
    // Drops the last entry, the caller's, when WorkHere was never called.
    std::vector<WorkerLoad> loads(m_Loads.begin(), m_Loads.end() - (m_CallerWorked ? 0 : 1));
    return loads;
}

void UnitExecutor::Work(WorkerLoad& load) {
    UnitWorkspace workspace;
    for (;;) {
        std::optional<std::int64_t> unit;
        {
            std::lock_guard lock(m_NextMutex);
            unit = m_Next();
        }
        if (!unit) return;
        const double start = m_Clock.Seconds();
        UnitOutcome outcome = RunUnitCaught(m_Grid, *unit, workspace, m_Stop);
        // Units given up are not counted in the load.
        if (!outcome.Cancelled()) {
            load.lastEndSeconds = m_Clock.Seconds();
            load.busySeconds += load.lastEndSeconds - start;
            ++load.units;
        }
        std::lock_guard lock(m_FinishedMutex);
        // After the first callback error, workers deliver nothing more and end at once.
        if (m_Error) return;
        try {
            m_Finished(std::move(outcome));
        } catch (...) {
            m_Error = std::current_exception();
            m_Stop = true;
        }
    }
}

void DeliverOutcome(const UnitOutcome& outcome, UnitSink& sink) {
    if (outcome.record) {
        sink.Finished(*outcome.record);
    } else if (!outcome.Cancelled()) {
        sink.Failed(outcome.unit, outcome.failure);
    }
}

}  // namespace scan
