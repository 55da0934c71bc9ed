#pragma once

#include "core/Lattice.h"
#include "scan/ScanUnits.h"
#include "core/WorkerPool.h"

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

namespace scan {

// A unit given up because the scan is stopping.
class UnitCancelled : public std::runtime_error {
public:
    UnitCancelled() : std::runtime_error("cancelled") {}
};

// What a thread that runs units keeps from one unit to the next: the lattice, rebuilt only for
// a set of another shape, and the pool that finishes its compositions. The pool is the thread
// alone, so that units on other threads run wholly beside it (the units are what a scan spreads
// over the cores).
struct UnitWorkspace {
    Lattice lattice;
    WorkerPool pool{1};
};

// Runs one unit in `workspace`. Several threads may run units at once, each with a workspace of
// its own. Throws SimulationError (not enough memory, a placement that cannot finish) with a
// message for the user, and UnitCancelled when `stop` is set between two compositions.
UnitRecord RunUnit(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace, const std::atomic<bool>& stop);

// How a unit ended: its record, or the reason it failed; neither when it was given up.
struct UnitOutcome {
    std::int64_t unit = 0;
    std::optional<UnitRecord> record;
    std::string failure;
    bool Cancelled() const { return !record && failure.empty(); }
};
UnitOutcome RunUnitCaught(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace,
                          const std::atomic<bool>& stop);

}  // namespace scan
