// The Lo domains of the labelling, in one pass over a finished grid (plain) and inside the
// composition scan's slices (fused), against a plain flood fill.
#include "core/CompositionScan.h"
#include "core/CompositionSeries.h"
#include "core/LoDomains.h"
#include "core/RunComposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Lo points by x, then y: lo[x * ny + y].
struct Pattern {
    std::string name;
    int nx, ny;
    std::function<bool(int x, int y)> lo;
};

std::ostream& operator<<(std::ostream& out, const Pattern& p) { return out << p.name; }

std::vector<std::uint8_t> Points(const Pattern& p) {
    std::vector<std::uint8_t> points(static_cast<std::size_t>(p.nx) * static_cast<std::size_t>(p.ny));
    for (int x = 0; x < p.nx; ++x) {
        for (int y = 0; y < p.ny; ++y) points[static_cast<std::size_t>(x) * p.ny + y] = p.lo(x, y) ? 1 : 0;
    }
    return points;
}

// The reference: every domain found by a flood fill from its first point.
DomainStats FloodFill(const std::vector<std::uint8_t>& points, int nx, int ny) {
    DomainStats stats;
    std::vector<std::uint8_t> seen(points.size(), 0);
    std::vector<std::pair<int, int>> stack;
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(x) * ny + y; };
    for (int x0 = 0; x0 < nx; ++x0) {
        for (int y0 = 0; y0 < ny; ++y0) {
            if (!points[at(x0, y0)] || seen[at(x0, y0)]) continue;
            std::int64_t size = 0;
            bool firstX = false, lastX = false, firstY = false, lastY = false;
            seen[at(x0, y0)] = 1;
            stack.push_back({x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++size;
                firstX = firstX || x == 0;
                lastX = lastX || x == nx - 1;
                firstY = firstY || y == 0;
                lastY = lastY || y == ny - 1;
                const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : neighbours) {
                    if (n[0] < 0 || n[0] >= nx || n[1] < 0 || n[1] >= ny) continue;
                    if (points[at(n[0], n[1])] && !seen[at(n[0], n[1])]) {
                        seen[at(n[0], n[1])] = 1;
                        stack.push_back({n[0], n[1]});
                    }
                }
            }
            ++stats.domains;
            stats.loPoints += static_cast<std::int32_t>(size);
            stats.largest = std::max(stats.largest, static_cast<std::int32_t>(size));
            stats.sizeSquares += size * size;
            std::size_t bin = 0;
            while ((std::int64_t{2} << bin) <= size) ++bin;
            ++stats.sizeBins[bin];
            stats.spansX = stats.spansX || (firstX && lastX);
            stats.spansY = stats.spansY || (firstY && lastY);
        }
    }
    return stats;
}

void ExpectSameDomains(const DomainStats& actual, const DomainStats& expected, const std::string& path) {
    EXPECT_EQ(actual.loPoints, expected.loPoints) << path;
    EXPECT_EQ(actual.domains, expected.domains) << path;
    EXPECT_EQ(actual.largest, expected.largest) << path;
    EXPECT_EQ(actual.sizeSquares, expected.sizeSquares) << path;
    EXPECT_EQ(actual.spansX, expected.spansX) << path;
    EXPECT_EQ(actual.spansY, expected.spansY) << path;
    EXPECT_EQ(actual.sizeBins, expected.sizeBins) << path;
}

// Plain: the finished grid, its halo full of Lo marks that must not count.
DomainStats PlainPath(const std::vector<std::uint8_t>& points, int nx, int ny) {
    Lattice lattice;
    RebuildLattice(lattice, nx, ny);
    for (int x = 0; x < lattice.Rows(); ++x) {
        for (int y = 0; y < lattice.Columns(); ++y) {
            lattice.m_ppLo[x][y] = x < nx && y < ny ? points[static_cast<std::size_t>(x) * ny + y] : 1;
        }
    }
    return CountDomains(lattice);
}

// Fused: the pattern as cholesterol, scanned with a 1 x 1 window, so that exactly those points
// become Lo, in the slices of three threads.
DomainStats FusedPath(const std::vector<std::uint8_t>& points, int nx, int ny, int threads) {
    SimulationParameters p;
    p.m_Nx = nx;
    p.m_Ny = ny;
    p.m_Dx = p.m_Dy = 1;
    p.m_Xcrit = 0.5;
    OccupancyBits bits;
    bits.Reset(nx, ny);
    for (int x = 0; x < nx; ++x) {
        for (int y = 0; y < ny; ++y) {
            if (points[static_cast<std::size_t>(x) * ny + y]) {
                bits.Words()[static_cast<std::size_t>(x) * bits.WordsPerRow() + static_cast<std::size_t>(y / 64)] |=
                    std::uint64_t{1} << (y % 64);
            }
        }
    }
    Lattice lattice;
    RebuildLattice(lattice, nx, ny);
    WorkerPool pool(threads);
    DomainLabelling labelling;
    const LoCounts counts = ScanComposition(p, bits, lattice, pool, &labelling);
    const DomainStats stats = labelling.Join();
    EXPECT_EQ(counts.nLo, stats.loPoints) << "the scan marked other points than the pattern's";
    return stats;
}

void ExpectBothPathsEqualFloodFill(const Pattern& p) {
    const std::vector<std::uint8_t> points = Points(p);
    const DomainStats expected = FloodFill(points, p.nx, p.ny);
    ExpectSameDomains(PlainPath(points, p.nx, p.ny), expected, "plain");
    for (int threads : {1, 3}) ExpectSameDomains(FusedPath(points, p.nx, p.ny, threads), expected, "fused, " + std::to_string(threads) + " threads");
}

// Lo with the given chance at each point, from a seed.
std::function<bool(int, int)> RandomPoints(double chance, unsigned seed, int ny) {
    auto points = std::make_shared<std::vector<bool>>();
    auto random = std::make_shared<std::mt19937>(seed);
    return [=](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(x) * ny + y;
        while (points->size() <= at) points->push_back(std::bernoulli_distribution(chance)(*random));
        return static_cast<bool>((*points)[at]);
    };
}

class LoDomainsTest : public testing::TestWithParam<Pattern> {};

TEST_P(LoDomainsTest, PlainAndFusedLabellingEqualFloodFill) { ExpectBothPathsEqualFloodFill(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Lattices, LoDomainsTest,
    testing::Values(
        Pattern{"Empty", 7, 5, [](int, int) { return false; }},
        Pattern{"Full", 130, 131, [](int, int) { return true; }},
        Pattern{"Checkerboard", 40, 70, [](int x, int y) { return (x + y) % 2 == 0; }},
        Pattern{"OneRow", 1, 150, [](int, int y) { return y % 7 != 3; }},
        Pattern{"OneColumn", 150, 1, [](int x, int) { return x % 5 != 0; }},
        Pattern{"OnePoint", 1, 1, [](int, int) { return true; }},
        Pattern{"SpansAlongXOnly", 90, 70, [](int, int y) { return y == 33; }},
        Pattern{"SpansAlongYOnly", 90, 70, [](int x, int) { return x == 41; }},
        // Teeth along x that join only in the last row, or only in the first: each tooth is a
        // domain of its own until then, across every slice.
        Pattern{"CombJoinedInTheLastRow", 97, 64, [](int x, int y) { return y % 3 == 0 || x == 96; }},
        Pattern{"CombJoinedInTheFirstRow", 97, 65, [](int x, int y) { return y % 3 == 0 || x == 0; }},
        // One path that winds through every row: one domain, found by many joins.
        Pattern{"Serpentine", 121, 77,
                [](int x, int y) { return x % 2 == 0 || (x % 4 == 1 ? y == 76 : y == 0); }},
        // A ring touching all four edges: it spans, yet holds a hole.
        Pattern{"Ring", 50, 60, [](int x, int y) { return x == 0 || x == 49 || y == 0 || y == 59; }},
        Pattern{"SparseRandom", 257, 193, RandomPoints(0.3, 1, 193)},
        Pattern{"AtThePercolationThreshold", 311, 129, RandomPoints(0.5927, 2, 129)},
        Pattern{"DenseRandom", 67, 300, RandomPoints(0.75, 3, 300)},
        Pattern{"OddRandomShapes3x1000", 3, 1000, RandomPoints(0.6, 4, 1000)},
        Pattern{"OddRandomShapes999x2", 999, 2, RandomPoints(0.7, 5, 2)},
        Pattern{"LongRows", 5, 100001, RandomPoints(0.9, 6, 100001)},
        Pattern{"Largest", 2000, 2000, RandomPoints(0.5927, 7, 2000)}),
    [](const testing::TestParamInfo<Pattern>& info) { return info.param.name; });

TEST(LoDomainsTest, RandomShapesOfEveryKind) {
    std::mt19937 random(20261220);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int n = 0; n < 40; ++n) {
        const int nx = uniform(1, 140);
        const int ny = uniform(1, 140);
        const double chance = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        const Pattern p{"random " + std::to_string(n), nx, ny, RandomPoints(chance, static_cast<unsigned>(n), ny)};
        SCOPED_TRACE(p.name + ": " + std::to_string(nx) + " x " + std::to_string(ny) + ", chance " + std::to_string(chance));
        ExpectBothPathsEqualFloodFill(p);
        if (HasFailure()) return;
    }
}

TEST(LoDomainsTest, MeanSizeIsTheDomainOfARandomLoPoint) {
    DomainStats stats;
    EXPECT_TRUE(std::isnan(stats.MeanSize())) << "no Lo point, no mean";
    // Domains of 1 and 3 points: a random Lo point lies in the larger one 3 times in 4.
    stats.loPoints = 4;
    stats.sizeSquares = 1 + 9;
    EXPECT_DOUBLE_EQ(stats.MeanSize(), (1.0 * 1 + 3.0 * 3) / 4);
    // Without the largest, only the domain of 1 is left; with that alone, nothing is.
    stats.domains = 2;
    stats.largest = 3;
    EXPECT_EQ(stats.MeanFiniteSize(), 1.0);
    // Domains of 2, 2, 5 and 1: the largest left out, a point lies in one of 2 four times in 5.
    stats = DomainStats{10, 4, 5, 4 + 4 + 25 + 1, false, false};
    EXPECT_DOUBLE_EQ(stats.MeanFiniteSize(), (2.0 * 2 + 2.0 * 2 + 1.0) / 5);
    stats = DomainStats{7, 1, 7, 49, true, false};
    EXPECT_TRUE(std::isnan(stats.MeanFiniteSize())) << "no domain but the largest";
}

// Real compositions: the domains the sweep labels while it scans are those of its Lo grids,
// whatever the threads.
TEST(LoDomainsTest, SweepLabelsTheDomainsOfEachCompositionsLoGrid) {
    SimulationParameters p;
    p.m_Nx = 150;
    p.m_Ny = 97;
    p.m_Dx = 4;
    p.m_Dy = 3;
    p.m_Xcrit = 0.3;
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        WorkerPool pool(threads);
        Lattice lattice, plainLattice;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        RebuildLattice(plainLattice, p.m_Nx, p.m_Ny);
        RandomGenerator generator, plainGenerator;
        OriginalPlacer placer(generator);
        CompositionSeries series(p, lattice, placer, pool);
        int spanning = 0;
        for (int k = 0; k < series.Count(); ++k) {
            SCOPED_TRACE("k=" + std::to_string(k));
            DomainStats fused;
            const RunResult result = series.Next(fused);
            std::vector<std::uint8_t> points(static_cast<std::size_t>(p.m_Nx) * p.m_Ny);
            for (int x = 0; x < p.m_Nx; ++x) {
                for (int y = 0; y < p.m_Ny; ++y) points[static_cast<std::size_t>(x) * p.m_Ny + y] = lattice.m_ppLo[x][y];
            }
            ExpectSameDomains(fused, FloodFill(points, p.m_Nx, p.m_Ny), "fused");
            EXPECT_EQ(fused.loPoints, result.nLo);
            // A composition finished on its own labels the same.
            DomainStats alone;
            PlacedComposition placed;
            PlaceComposition(p, CompositionOfStep(p, k), plainGenerator, placed);
            EXPECT_EQ(FinishComposition(p, placed, plainLattice, pool, &alone), result);
            ExpectSameDomains(alone, fused, "composition alone");
            spanning += fused.spansX || fused.spansY;
        }
        EXPECT_GT(spanning, 0) << "the sweep reaches spanning domains";
        EXPECT_LT(spanning, series.Count()) << "and starts without them";
    }
}

}  // namespace
