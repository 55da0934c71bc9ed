/*
 * Runs a scan on this machine: an executor takes units from the queue and hands each outcome to
 * the sink, with threads - 1 workers besides this thread.
 */
#include "scan/LocalScan.h"

#include "scan/UnitExecutor.h"

namespace scan {

std::vector<WorkerLoad> RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink,
                                        std::atomic<bool>& stop) {
    UnitExecutor executor(
        grid, stop, [&] { return queue.Take(stop); }, [&](UnitOutcome outcome) { DeliverOutcome(outcome, sink); },
        threads - 1);
    executor.WorkHere();
    return executor.Finish();
}

}  // namespace scan
