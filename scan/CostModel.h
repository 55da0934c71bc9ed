#pragma once

#include "scan/GridSets.h"

#include <cstdint>
#include <vector>

namespace scan {

// What one composition of a set costs on this machine, in three parts:
//   - a fixed part (the composition's buffers, its reseed, its row);
//   - the placement: attempts times the cost of one, where a lattice of N points holding mChol
//     takes about N ln(N / (N - mChol)) attempts, every occupied point being drawn again, so
//     that it grows with the cholesterol, steeply near a full lattice;
//   - the scan (Lo windows marked and counted, and the domains labelled when the grid counts
//     them) per lattice point, which depends on the composition through the Lo it makes.
// The scan's part is measured on two corners of the grid: its cheapest set and its costliest.

// The scan's seconds per lattice point at one composition of a corner.
struct ScanCostSample {
    double x = 0.0;
    double secondsPerPoint = 0.0;
};

// A set of the grid whose scan was measured.
struct CostCorner {
    std::int64_t set = 1;
    double points = 0.0;               // of the set's lattice
    std::vector<ScanCostSample> scan;  // x increasing
    // Linear between the samples, the nearest sample's outside them.
    double ScanSecondsPerPoint(double x) const;
};

struct CostModel {
    double secondsPerComposition = 0.0;
    double secondsPerAttempt = 0.0;
    // The cheapest set first, then the costliest; one when the grid has one set. A set between
    // them in size is weighed between them by the logarithm of its lattice points (half and
    // half when they have as many).
    std::vector<CostCorner> corners;
    double calibrationSeconds = 0.0;  // what the measuring took

    double CompositionSeconds(const SimulationParameters& p, double x) const;
    // Seconds per lattice point of composition x of p, placement and scan.
    double SecondsPerPoint(const SimulationParameters& p, double x) const;
};

// Placement attempts per lattice point for composition x on n points (mChol of CholesterolCount).
double PlacementAttemptsPerPoint(std::int32_t n, double x);

// The sets a plan looks at one by one: every set of a grid of up to kLookedAtSets, evenly spaced
// ones of a larger grid, the first and the last always among them; `each` gets every one.
inline constexpr std::int64_t kLookedAtSets = 100'000;
template <typename Each>
void ForSetsLookedAt(const ScanGrid& grid, Each each) {
    const std::int64_t sets = grid.SetCount();
    const std::int64_t stride = sets <= kLookedAtSets ? 1 : (sets - 1) / (kLookedAtSets - 1);
    std::int64_t set = 1;
    for (; set < sets; set += stride) each(set);
    each(sets);
}

// The lattice on which a corner is measured has at most this many points: a set's own when it
// is smaller, the same shape shrunk otherwise.
inline constexpr double kCalibrationPoints = 1 << 20;

// Measures the model with short runs of the grid's own sets: the fixed part on a small lattice;
// the cheapest and costliest corners (the sets of fewest and of most lattice points, the first
// and last set when every set has as many) at up to five of their compositions (the first, the
// last and evenly between), with the grid's generator and domains. Stops sampling after about
// `budgetSeconds`. Throws nothing a set's own run would not.
CostModel CalibrateCostModel(const ScanGrid& grid, double budgetSeconds = 0.5);

}  // namespace scan
