/*
 * Checks the cost model that estimates how long a scan takes, and the plan built from it.
 * PlacementAttemptsPerPoint, CostCorner and CostModel are tested on hand-built values, while
 * CalibrateCostModel and ForSetsLookedAt get grids parsed from TOML text. MakePlan takes a grid, a
 * shard, a worker count, a model and a directory. Its unitSeconds, finishSeconds and seconds are
 * compared with schedules worked out by hand. DescribePlan turns a plan into text lines, which are
 * searched for one warning.
 */
#include "scan/CostModel.h"
#include "scan/ScanPlan.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace scan;

// Only the lattice is set, so cost per point depends here on nx * ny alone.
SimulationParameters LatticeOf(std::int32_t nx, std::int32_t ny) {
    SimulationParameters p;
    p.m_Nx = nx;
    p.m_Ny = ny;
    return p;
}

TEST(CostModelTest, PlacementAttemptsGrowWithTheCholesterolSteeplyNearAFullLattice) {
    const std::int32_t n = 1'000'000;
    // With no cholesterol there is nothing to place, so the result is exactly zero.
    EXPECT_EQ(PlacementAttemptsPerPoint(n, 0.0), 0.0);
    // x / (2 - x) of the points: a quarter at x = 0.4, a half at x = 2/3, all of them at x = 1.
    EXPECT_NEAR(PlacementAttemptsPerPoint(n, 0.4), std::log(4.0 / 3.0), 1e-6);
    // The expected values are ln(1 / (1 - f)) for the fraction f = x / (2 - x): at x = 0.4, f =
    // 0.25 and ln(1 / 0.75) = ln(4/3); at x = 2/3, f = 0.5 and the result is ln 2.
    EXPECT_NEAR(PlacementAttemptsPerPoint(n, 2.0 / 3.0), std::log(2.0), 1e-6);
    // At a full lattice f = 1 and the formula diverges, so the result stays finite only through n:
    // ln(2 000 001), about 14.5.
    EXPECT_NEAR(PlacementAttemptsPerPoint(n, 1.0), std::log(2.0 * n + 1.0), 1e-6) << "the coupon collector's n ln n";
    double before = 0.0;
    // x stops short of 1; each step must cost more than the last, and never less than one draw per
    // molecule placed.
    for (double x = 0.05; x < 1.0; x += 0.05) {
        const double attempts = PlacementAttemptsPerPoint(n, x);
        EXPECT_GE(attempts, x / (2 - x)) << "at least one draw per molecule, at x = " << x;
        EXPECT_GT(attempts, before);
        before = attempts;
    }
}

TEST(CostModelTest, ACornerIsLinearBetweenItsSamplesAndFlatBeyondThem) {
    // Samples are for set 1 with 1e6 points. At x = 0.45, a quarter of the way from 0.5 back to
    // 0.3, the cost is 2e-9 + 0.25 * 1e-9 = 2.25e-9. Below 0.1 and above 0.5 the end samples hold.
    const CostCorner corner{1, 1e6, {{0.1, 1e-9}, {0.3, 3e-9}, {0.5, 2e-9}}};
    const struct {
        double x, expected;
    } cases[] = {{0.0, 1e-9}, {0.1, 1e-9}, {0.2, 2e-9}, {0.3, 3e-9}, {0.45, 2.25e-9}, {0.5, 2e-9}, {1.2, 2e-9}};
    for (const auto& c : cases) EXPECT_NEAR(corner.ScanSecondsPerPoint(c.x), c.expected, 1e-15) << "x = " << c.x;
    // A corner with no samples costs nothing.
    EXPECT_EQ(CostCorner{}.ScanSecondsPerPoint(0.3), 0.0);
}

TEST(CostModelTest, SetsBetweenTheCornersAreWeighedByTheLogarithmOfTheirPoints) {
    CostModel model;
    model.secondsPerComposition = 1e-4;
    // The corners are 1e4 and 1e6 points. A 1000 x 100 set has 1e5 points, halfway in log10, so
    // its cost is 2e-9. The 10 x 10 and 4000 x 4000 sets lie outside and take the nearer corner's
    // value.
    model.corners = {{1, 1e4, {{0.0, 1e-9}}}, {2, 1e6, {{0.0, 3e-9}}}};
    const struct {
        std::int32_t nx, ny;
        double perPoint;
    } cases[] = {{100, 100, 1e-9}, {1000, 1000, 3e-9}, {1000, 100, 2e-9}, {10, 10, 1e-9}, {4000, 4000, 3e-9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        EXPECT_NEAR(model.SecondsPerPoint(LatticeOf(c.nx, c.ny), 0.0), c.perPoint, 1e-15);
        // A composition costs its fixed 1e-4 s plus the per-point cost times nx * ny.
        EXPECT_NEAR(model.CompositionSeconds(LatticeOf(c.nx, c.ny), 0.0), 1e-4 + c.perPoint * c.nx * c.ny, 1e-12);
    }
    // Corners of as many points: half and half. The placement adds its attempts.
    model.corners[1].points = 1e4;
    model.secondsPerAttempt = 5e-9;
    const SimulationParameters p = LatticeOf(100, 100);
    // With both corners at 1e4 points they weigh equally: (1e-9 + 3e-9) / 2.
    EXPECT_NEAR(model.SecondsPerPoint(p, 0.0), 2e-9, 1e-15);
    EXPECT_NEAR(model.SecondsPerPoint(p, 0.4), 2e-9 + 5e-9 * PlacementAttemptsPerPoint(10'000, 0.4), 1e-15);
}

// Expected corners are set numbers. In the first grid nx = 20 (set 2) has the fewest points and nx
// = 90 (set 3) the most. The last two grids have sets of equal size, so the first and last set are
// used. `sampled` holds indexes into each corner's own composition list.
TEST(CostModelTest, CalibrationRunsTheGridsCheapestAndCostliestSetsAtItsOwnCompositions) {
    const struct {
        const char* grid;
        std::vector<std::int64_t> corners;
        std::vector<std::size_t> sampled;  // places in every corner's compositions
    } cases[] = {
        // Fewest and most points, whatever their place in the grid.
        {"nx = [60, 20, 90, 40]\nny = 20\nxc = [0.1, 0.2, 0.3]\ndomains = true\n", {2, 3}, {0, 1, 2}},
        // As many points everywhere: the grid's first and last set; five of eleven compositions.
        {"nx = 40\nny = 30\ndx = [1, 2, 3]\nxc = { from = 0.0, to = 0.5, step = 0.05 }\n", {1, 3}, {0, 2, 5, 8, 10}},
        {"nx = 30\nny = 30\ngenerator = \"pcg64\"\nseed = 3\nxc = 0.3\n", {1}, {0}},
        {"mode = \"picture\"\nnx = 30\nny = 30\nxchol = [0.2, 0.9]\n", {1, 2}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        const ScanGrid grid = ParseScanGrid(c.grid, "grid");
        const CostModel model = CalibrateCostModel(grid);
        std::vector<std::int64_t> corners;
        for (const CostCorner& corner : model.corners) {
            corners.push_back(corner.set);
            // A corner's points are its set's nx * ny, computed in double.
            EXPECT_EQ(corner.points, static_cast<double>(grid.Set(corner.set).m_Nx) * grid.Set(corner.set).m_Ny);
            std::vector<double> sampled;
            for (const ScanCostSample& sample : corner.scan) {
                sampled.push_back(sample.x);
                EXPECT_GE(sample.secondsPerPoint, 0.0);
            }
            const std::vector<double> compositions = grid.CompositionsOf(grid.Set(corner.set));
            std::vector<double> expected;
            for (const std::size_t k : c.sampled) expected.push_back(compositions.at(k));
            EXPECT_EQ(sampled, expected);
        }
        EXPECT_EQ(corners, c.corners);
        EXPECT_GT(model.secondsPerComposition, 0.0);
        EXPECT_GT(model.calibrationSeconds, 0.0);
    }
    // A composition with cholesterol times its placement.
    EXPECT_GT(CalibrateCostModel(ParseScanGrid("nx = 100\nny = 100\nxc = [0.5, 0.9]\n", "grid")).secondsPerAttempt, 0.0);
}

// The expected counts are 1 set; 100 xcrit values; and 100 000 xcrit values times 2 dx, which is
// capped at kLookedAtSets. The 2.0 tolerance leaves room for rounding in the even spacing.
TEST(CostModelTest, APlanLooksAtEverySetOfASmallGridAndAtEvenlySpacedOnesOfALargeOne) {
    const struct {
        const char* grid;
        std::int64_t looked;
    } cases[] = {
        {"nx = 20\nny = 20\n", 1},
        {"nx = 20\nny = 20\nxcrit = { from = 0.0, to = 0.99, step = 0.01 }\n", 100},
        {"nx = 20\nny = 20\nxcrit = { from = 0.0, to = 0.99999, step = 0.00001 }\ndx = [1, 2]\n", kLookedAtSets},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        const ScanGrid grid = ParseScanGrid(c.grid, "grid");
        std::vector<std::int64_t> sets;
        ForSetsLookedAt(grid, [&](std::int64_t set) { sets.push_back(set); });
        ASSERT_FALSE(sets.empty());
        // Whatever the spacing, the first and last set are visited, in strictly rising order.
        EXPECT_EQ(sets.front(), 1);
        EXPECT_EQ(sets.back(), grid.SetCount());
        EXPECT_TRUE(std::is_sorted(sets.begin(), sets.end()) &&
                    std::adjacent_find(sets.begin(), sets.end()) == sets.end());
        EXPECT_NEAR(static_cast<double>(sets.size()), static_cast<double>(c.looked), 2.0);
    }
}

// A model in which every composition costs one second, whatever its set.
CostModel OneSecondAComposition() {
    // Corners are left empty, so per-point cost adds nothing and each unit costs its composition
    // count in seconds.
    CostModel model;
    model.secondsPerComposition = 1.0;
    return model;
}

// Each unit is 2 replicates x 5 compositions = 10 s. Three units on two workers take 10 + 10 = 20
// s. pcg64 splits them into six 5 s units, taking three rounds on two workers (15 s). Picture mode
// gives 2 sets x 3 replicates of one composition each, 6 s on one worker.
TEST(ScanPlanTest, UnitsAreTimedAsTheQueueHandsThemToTheWorkers) {
    const struct {
        const char* grid;
        int parallel;
        Shard shard;
        double seconds;
    } cases[] = {
        // Three units of 2 x 5 compositions: two at once, then the third alone.
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\n", 2, {}, 20},
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\n", 3, {}, 10},
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\n", 1, {}, 30},
        // More workers than units: each unit on its own.
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\n", 8, {}, 10},
        // Shard 2 of 3 holds one unit.
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\n", 2, {2, 3}, 10},
        // With pcg64 a unit is one replicate: six of 5, three rounds of two.
        {"nx = [20, 30, 40]\nny = 20\nxc = [0.1, 0.2, 0.3, 0.4, 0.5]\nreplicates = 2\ngenerator = \"pcg64\"\nseed = 1\n",
         2, {}, 15},
        // Picture mode: one composition a replicate.
        {"mode = \"picture\"\nnx = 20\nny = 20\nxchol = [0.1, 0.3]\nreplicates = 3\n", 1, {}, 6},
    };
    ScratchDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " parallel " + std::to_string(c.parallel));
        const ScanGrid grid = ParseScanGrid(c.grid, "grid");
        const ScanPlan plan = MakePlan(grid, c.shard, c.parallel, OneSecondAComposition(), dir.Path());
        EXPECT_DOUBLE_EQ(plan.unitSeconds, c.seconds);
        EXPECT_DOUBLE_EQ(plan.seconds, plan.unitSeconds + plan.finishSeconds);
        // finishSeconds is positive exactly for a scan that is not split into shards.
        EXPECT_EQ(plan.finishSeconds > 0, c.shard.count == 1) << "a shard writes no tables";
    }
}

// One 100-point corner prices every point at 1e-2 s, so the four sets cost 1, 1.1, 1.2 and 10 s.
// The 1 s worker takes 1.2 next and ends at 2.2, while the 1.1 s worker takes 10 and ends at 11.1.
TEST(ScanPlanTest, ACostlyUnitLastSetsTheEnd) {
    // Units of 1, 1.1, 1.2 and 10 seconds on two workers end at 11.1, not at their mean of 6.65.
    CostModel model;
    model.corners = {{1, 100, {{0.0, 1e-2}}}};
    ScratchDirectory dir;
    const ScanGrid grid = ParseScanGrid("nx = [10, 11, 12, 100]\nny = 10\nxc = 0.0\n", "grid");
    EXPECT_NEAR(MakePlan(grid, Shard{}, 2, model, dir.Path()).unitSeconds, 11.1, 1e-9);
}

// Domains with the default generator must produce a warning line, and that line must name pcg64.
// Either condition alone gives no warning.
TEST(ScanPlanTest, DomainsWithTheOriginalGeneratorAreWarnedOfItsThinEdges) {
    const struct {
        const char* grid;
        bool warned;
    } cases[] = {
        {"nx = 20\nny = 20\ndomains = true\n", true},
        {"nx = 20\nny = 20\ndomains = \"distribution\"\n", true},
        {"nx = 20\nny = 20\n", false},
        {"nx = 20\nny = 20\ndomains = true\ngenerator = \"pcg64\"\nseed = 1\n", false},
    };
    ScratchDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        const ScanGrid grid = ParseScanGrid(c.grid, "grid");
        const ScanPlan plan = MakePlan(grid, Shard{}, 1, OneSecondAComposition(), dir.Path());
        const std::vector<std::string> lines = DescribePlan(plan, grid, Shard{}, dir.Path());
        // The warning is found by a fragment of its text, so the line's wording around that
        // fragment may change freely.
        const auto warning = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("1/16 of the cholesterol") != std::string::npos;
        });
        ASSERT_EQ(warning != lines.end(), c.warned);
        if (c.warned) {
            EXPECT_NE(warning->find("generator = \"pcg64\""), std::string::npos) << *warning;
        }
    }
}

}  // namespace
