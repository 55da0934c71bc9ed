#pragma once

#include "scan/ScanGrid.h"
#include "scan/UnitQueue.h"

#include <atomic>
#include <vector>

namespace scan {

// The most threads a scan runs units on: what --threads takes, and what a manifest may name.
inline constexpr int kMostThreads = 1024;

// Runs units from the queue on `threads` threads, this one included, until it is empty or
// `stop` is set; units under way when `stop` is set are given up. An exception from the sink
// sets `stop` and is rethrown here once every thread has ended. Returns the load of each thread.
std::vector<WorkerLoad> RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink, std::atomic<bool>& stop);

}  // namespace scan
