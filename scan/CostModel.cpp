#include "scan/CostModel.h"

#include "core/CompositionPlacer.h"
#include "core/Lattice.h"
#include "core/LoDomains.h"
#include "core/ParameterLimits.h"
#include "core/RunComposition.h"
#include "core/UniformPlacement.h"
#include "core/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace scan {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Points(const SimulationParameters& p) { return static_cast<double>(p.m_Nx) * static_cast<double>(p.m_Ny); }

// The sets of fewest and of most lattice points (of those looked at): the first of the fewest and
// the last of the most, so that a grid whose sets all have as many gives its first and last set.
std::vector<std::int64_t> CornerSets(const ScanGrid& grid) {
    const std::size_t nx = ParameterIndex(ParameterField::Nx), ny = ParameterIndex(ParameterField::Ny);
    std::int64_t cheapest = 1, costliest = 1;
    double fewest = std::numeric_limits<double>::infinity(), most = 0;
    ForSetsLookedAt(grid, [&](std::int64_t set) {
        const double points = grid.ValueOf(set, nx) * grid.ValueOf(set, ny);
        if (points < fewest) fewest = points, cheapest = set;
        if (points >= most) most = points, costliest = set;
    });
    if (cheapest == costliest) return {cheapest};
    return {cheapest, costliest};
}

// Up to five of the compositions, the first and last first, so that a budget cut short still
// leaves the two ends.
std::vector<double> SampledCompositions(const std::vector<double>& compositions) {
    const std::size_t n = compositions.size();
    std::vector<double> sampled;
    for (const std::size_t k : {std::size_t{0}, n - 1, n / 2, n / 4, 3 * n / 4}) {
        if (k < n && std::find(sampled.begin(), sampled.end(), compositions[k]) == sampled.end()) {
            sampled.push_back(compositions[k]);
        }
    }
    return sampled;
}

// p on a lattice of at most kCalibrationPoints: shrunk to about the same shape, keeping Nx
// above 200 (or as it is), where the halo, and so the windows allowed, stay what they are.
SimulationParameters CalibrationLattice(SimulationParameters p) {
    const double points = Points(p);
    if (points <= kCalibrationPoints) return p;
    const double shrink = std::sqrt(kCalibrationPoints / points);
    const auto nx = static_cast<std::int32_t>(
        std::max(std::min<double>(p.m_Nx, 202), std::round(static_cast<double>(p.m_Nx) * shrink)));
    p.m_Nx = nx;
    p.m_Ny = std::clamp(static_cast<std::int32_t>(kCalibrationPoints / nx), 1, p.m_Ny);
    return p;
}

// Seconds of one placement and of one scan of composition x of p, with the grid's generator
// and domains.
struct CompositionTimes {
    double place = 0.0;
    double scan = 0.0;
};

class CompositionTimer {
public:
    explicit CompositionTimer(const ScanGrid& grid) : m_Grid(grid) {}

    CompositionTimes Time(const SimulationParameters& p, std::int64_t set, double x) {
        if (m_Lattice.m_Nx != p.m_Nx || m_Lattice.m_Ny != p.m_Ny || !m_Lattice.IsBuilt()) {
            RebuildLattice(m_Lattice, p.m_Nx, p.m_Ny);
        }
        std::unique_ptr<CompositionPlacer> placer;
        RandomGenerator generator;
        if (m_Grid.generator == PlacementGenerator::Pcg64) {
            placer = std::make_unique<UniformPlacer>(m_Grid.seed, static_cast<std::uint64_t>(set), 1);
        } else {
            placer = std::make_unique<OriginalPlacer>(generator);
        }
        CompositionTimes times;
        Clock::time_point start = Clock::now();
        placer->Place(p, x, m_Placed, m_Batch);
        times.place = SecondsSince(start);
        DomainStats domains;
        start = Clock::now();
        FinishComposition(p, m_Placed, m_Lattice, m_Pool, m_Grid.domains ? &domains : nullptr);
        times.scan = SecondsSince(start);
        return times;
    }

    // The least of three runs, the first of which also finds the lattice's memory untouched (a
    // scan reuses it from one composition to the next), so that a busy moment of the machine
    // does not count; of five when a run is too short to time alone.
    CompositionTimes Measure(const SimulationParameters& p, std::int64_t set, double x) {
        CompositionTimes least = Time(p, set, x);
        const int runs = least.place + least.scan > 2e-3 ? 3 : 5;
        for (int run = 1; run < runs; ++run) {
            const CompositionTimes times = Time(p, set, x);
            least.place = std::min(least.place, times.place);
            least.scan = std::min(least.scan, times.scan);
        }
        return least;
    }

private:
    const ScanGrid& m_Grid;
    Lattice m_Lattice;
    WorkerPool m_Pool{1};
    PlacedComposition m_Placed;
    PlacementBatch m_Batch;
};

}  // namespace

double PlacementAttemptsPerPoint(std::int32_t n, double x) {
    if (n <= 0) return 0.0;
    const double points = n;
    const double chol = std::clamp<double>(CholesterolCount(n, x), 0.0, points);
    // The expected draws until mChol distinct points of n are taken, H(n) - H(n - mChol), per point.
    return std::log((points + 0.5) / (points - chol + 0.5));
}

double CostCorner::ScanSecondsPerPoint(double x) const {
    if (scan.empty()) return 0.0;
    if (x <= scan.front().x) return scan.front().secondsPerPoint;
    if (x >= scan.back().x) return scan.back().secondsPerPoint;
    const auto above = std::upper_bound(scan.begin(), scan.end(), x,
                                        [](double value, const ScanCostSample& sample) { return value < sample.x; });
    const ScanCostSample& high = *above;
    const ScanCostSample& low = *(above - 1);
    const double t = (x - low.x) / (high.x - low.x);
    return low.secondsPerPoint + t * (high.secondsPerPoint - low.secondsPerPoint);
}

double CostModel::SecondsPerPoint(const SimulationParameters& p, double x) const {
    double scan = 0.0;
    if (corners.size() == 1) {
        scan = corners.front().ScanSecondsPerPoint(x);
    } else if (corners.size() >= 2) {
        const CostCorner& cheap = corners.front();
        const CostCorner& costly = corners.back();
        double weight = 0.5;
        if (costly.points > cheap.points) {
            weight = std::clamp(std::log(Points(p) / cheap.points) / std::log(costly.points / cheap.points), 0.0, 1.0);
        }
        scan = (1.0 - weight) * cheap.ScanSecondsPerPoint(x) + weight * costly.ScanSecondsPerPoint(x);
    }
    return scan + PlacementAttemptsPerPoint(LatticePointCount(p), x) * secondsPerAttempt;
}

double CostModel::CompositionSeconds(const SimulationParameters& p, double x) const {
    return secondsPerComposition + Points(p) * SecondsPerPoint(p, x);
}

CostModel CalibrateCostModel(const ScanGrid& grid, double budgetSeconds) {
    const Clock::time_point start = Clock::now();
    CostModel model;
    CompositionTimer timer(grid);
    const std::vector<std::int64_t> sets = CornerSets(grid);

    // The fixed part: a composition of the cheapest set on a lattice of a few points.
    SimulationParameters tiny = grid.Set(sets.front());
    tiny.m_Nx = std::max(tiny.m_Dx, tiny.m_Dy) * 2 + 2;
    tiny.m_Ny = tiny.m_Nx;
    if (!FindParameterProblem(tiny)) {
        try {
            const CompositionTimes times = timer.Measure(tiny, sets.front(), 0.0);
            model.secondsPerComposition = times.place + times.scan;
        } catch (const std::exception&) {
            // A window too wide for so small a lattice: the fixed part stays within the samples.
        }
    }

    // The corners' compositions, a sample of each corner in turn.
    struct Corner {
        SimulationParameters measured;
        std::vector<double> compositions;
        CostCorner cost;
    };
    std::vector<Corner> corners;
    for (const std::int64_t set : sets) {
        const SimulationParameters p = grid.Set(set);
        corners.push_back({CalibrationLattice(p), SampledCompositions(grid.CompositionsOf(p)), {set, Points(p), {}}});
    }
    double placeSeconds = 0.0, attempts = 0.0;
    for (std::size_t k = 0; k < 5; ++k) {
        for (Corner& corner : corners) {
            if (k >= corner.compositions.size()) continue;
            if (k > 0 && SecondsSince(start) > budgetSeconds) break;
            const double x = corner.compositions[k];
            try {
                const CompositionTimes times = timer.Measure(corner.measured, corner.cost.set, x);
                const double points = Points(corner.measured);
                placeSeconds += times.place;
                attempts += PlacementAttemptsPerPoint(LatticePointCount(corner.measured), x) * points;
                corner.cost.scan.push_back({x, std::max(0.0, times.scan - model.secondsPerComposition) / points});
            } catch (const std::exception&) {
                // A composition this lattice cannot hold: the set's own run will say so.
            }
        }
    }
    if (attempts > 0) model.secondsPerAttempt = placeSeconds / attempts;
    for (Corner& corner : corners) {
        if (corner.cost.scan.empty()) continue;
        std::sort(corner.cost.scan.begin(), corner.cost.scan.end(),
                  [](const ScanCostSample& a, const ScanCostSample& b) { return a.x < b.x; });
        model.corners.push_back(std::move(corner.cost));
    }
    model.calibrationSeconds = SecondsSince(start);
    return model;
}

}  // namespace scan
