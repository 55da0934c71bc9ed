#include "scan/LocalScan.h"

#include "scan/UnitExecutor.h"

namespace scan {

std::vector<WorkerLoad> RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink,
                                        std::atomic<bool>& stop) {
    UnitExecutor executor(
        grid, stop, [&] { return queue.Take(stop); },
        [&](std::int64_t unit, std::int64_t first, std::span<const StoredRow> rows) { sink.Rows(unit, first, rows); },
        [&](UnitOutcome outcome) { DeliverOutcome(outcome, sink); }, threads - 1);
    executor.WorkHere();
    return executor.Finish();
}

}  // namespace scan
