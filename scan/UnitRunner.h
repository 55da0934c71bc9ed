#pragma once

#include "Lattice.h"
#include "ScanUnits.h"

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

// A unit given up because the scan is stopping.
class UnitCancelled : public std::runtime_error {
public:
    UnitCancelled() : std::runtime_error("cancelled") {}
};

// Runs one unit on `lattice` (rebuilt when its shape does not fit). Several threads may run
// units at once, each with a lattice of its own. Throws SimulationError (not enough memory,
// a placement that cannot finish) with a message for the user, and UnitCancelled when `stop`
// is set between two compositions.
UnitRecord RunUnit(const ScanGrid& grid, std::int64_t unit, Lattice& lattice, const std::atomic<bool>& stop);

// How a unit ended: its record, or the reason it failed; neither when it was given up.
struct UnitOutcome {
    std::int64_t unit = 0;
    std::optional<UnitRecord> record;
    std::string failure;
    bool Cancelled() const { return !record && failure.empty(); }
};
UnitOutcome RunUnitCaught(const ScanGrid& grid, std::int64_t unit, Lattice& lattice, const std::atomic<bool>& stop);
