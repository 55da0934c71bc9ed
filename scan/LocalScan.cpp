#include "scan/LocalScan.h"

#include "scan/UnitRunner.h"

#include <exception>
#include <functional>
#include <thread>

std::vector<WorkerLoad> RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink,
                                        std::atomic<bool>& stop) {
    std::mutex sinkMutex;
    std::exception_ptr sinkError;
    const ScanClock clock;
    std::vector<WorkerLoad> loads(static_cast<std::size_t>(threads));
    auto work = [&](WorkerLoad& load) {
        UnitWorkspace workspace;
        while (!stop.load()) {
            const auto unit = queue.Take();
            if (!unit) return;
            const double start = clock.Seconds();
            UnitOutcome outcome;
            try {
                outcome = RunUnitCaught(grid, *unit, workspace, stop,
                                        [&](std::int64_t first, std::span<const StoredCounts> rows) {
                                            sink.Rows(*unit, first, rows);
                                        });
            } catch (...) {
                std::lock_guard lock(sinkMutex);
                if (!sinkError) sinkError = std::current_exception();
                stop = true;
                return;
            }
            if (outcome.Cancelled()) return;
            load.lastEndSeconds = clock.Seconds();
            load.busySeconds += load.lastEndSeconds - start;
            ++load.units;
            std::lock_guard lock(sinkMutex);
            if (sinkError) return;
            try {
                if (outcome.finished) {
                    sink.Finished(outcome.unit);
                } else {
                    sink.Failed(outcome.unit, outcome.failure);
                }
            } catch (...) {
                sinkError = std::current_exception();
                stop = true;
            }
        }
    };
    std::vector<std::thread> workers;
    // Not on this thread: glibc gives back the main heap's top after each composition's large
    // scratch buffers and then faults the pages in anew, which triples the cost of small lattices.
    for (WorkerLoad& load : loads) workers.emplace_back(work, std::ref(load));
    for (std::thread& worker : workers) worker.join();
    if (sinkError) std::rethrow_exception(sinkError);
    return loads;
}
