#include "UnitQueue.h"
#include "UnitRunner.h"

#include <exception>
#include <thread>

void RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink, std::atomic<bool>& stop) {
    std::mutex sinkMutex;
    std::exception_ptr sinkError;
    auto work = [&] {
        Lattice lattice;
        while (!stop.load()) {
            const auto unit = queue.Take();
            if (!unit) return;
            const UnitOutcome outcome = RunUnitCaught(grid, *unit, lattice, stop);
            if (outcome.Cancelled()) return;
            std::lock_guard lock(sinkMutex);
            if (sinkError) return;
            try {
                if (outcome.record) {
                    sink.Finished(*outcome.record);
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
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    if (sinkError) std::rethrow_exception(sinkError);
}
