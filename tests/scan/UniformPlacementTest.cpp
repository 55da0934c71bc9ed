/*
 * Checks two ways of putting cholesterol on a lattice. One test sums occupied points per column
 * over four default lattices. It then uses Pearson's statistic to show that
 * PlaceCholesterolUniform, driven by a pcg64 engine, spreads points evenly, while PlaceCholesterol
 * leaves the last column nearly empty. The other test shows that a UniformPlacer's output depends
 * on its seed, set and replicate numbers together, and that a second Place call continues the same
 * stream. It also checks that the set bits count exactly the placed molecules.
 */
#include "core/CholesterolPlacement.h"
#include "core/RunComposition.h"
#include "core/UniformPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Cholesterol per column (y index), summed over four 2000 x 2000 lattices at x = 0.3.
std::vector<double> ColumnProfile(const std::function<void(const SimulationParameters&, std::int32_t, OccupancyBits&)>& place) {
    SimulationParameters p;
    std::vector<double> columns(static_cast<std::size_t>(p.m_Ny), 0.0);
    for (int lattice = 0; lattice < 4; ++lattice) {
        OccupancyBits bits;
        bits.Reset(p.m_Nx, p.m_Ny);
        // Each of the four lattices is reset before placing, so the column sums add four
        // independent placements of the same count.
        place(p, CholesterolCount(LatticePointCount(p), 0.3), bits);
        for (std::int32_t i = 0; i < p.m_Nx; ++i) {
            // Bit j of row i is bit j % 64 of word j / 64 of that row; for example column 130 is
            // bit 2 of word 2.
            for (std::int32_t j = 0; j < p.m_Ny; ++j) columns[static_cast<std::size_t>(j)] += (bits.Row(i)[j / 64] >> (j % 64)) & 1;
        }
    }
    return columns;
}

// Pearson's statistic against a flat profile. With every point equally likely it is about
// 1650 (1999 degrees of freedom, times 1 - 0.176 as the points of a lattice are distinct); the
// original's uneven columns add some 800 per lattice.
double FlatnessStatistic(const std::vector<double>& columns) {
    const double mean = std::accumulate(columns.begin(), columns.end(), 0.0) / static_cast<double>(columns.size());
    double chi2 = 0;
    for (double c : columns) chi2 += (c - mean) * (c - mean) / mean;
    return chi2;
}

// 63.2 is about the square root of 2 × 1999, the standard deviation of a chi-square with 1999
// degrees of freedom, so the limit lies six deviations above its mean.
constexpr double kFlatLimit = 1999 + 6 * 63.2;  // far above 1650, far below the original's

TEST(UniformPlacementTest, Pcg64FillsEveryColumnAlikeTheOriginalStarvesTheLast) {
    pcg64 engine(42, 7);
    const std::vector<double> pcg = ColumnProfile([&](const SimulationParameters& p, std::int32_t m, OccupancyBits& bits) {
        PlaceCholesterolUniform(p, m, bits, engine);
    });
    RandomGenerator generator;
    const std::vector<double> original = ColumnProfile([&](const SimulationParameters& p, std::int32_t m, OccupancyBits& bits) {
        PlaceCholesterol(p, m, bits, generator);
    });
    // Divides by 2000 because that is the default column count; the same mean serves as the
    // reference for both placers below.
    const double mean = std::accumulate(pcg.begin(), pcg.end(), 0.0) / 2000;
    EXPECT_LT(FlatnessStatistic(pcg), kFlatLimit);
    // A column count spreads by roughly the square root of its mean, so five such spreads below
    // the mean leaves room for chance while still catching a starved last column.
    EXPECT_GT(pcg.back(), mean - 5 * std::sqrt(mean));
    EXPECT_GT(FlatnessStatistic(original), kFlatLimit);
    EXPECT_LT(original.back(), mean / 8) << "about 1/16 of the others";
}

TEST(UniformPlacementTest, StreamsDependOnSeedSetAndReplicateOnly) {
    SimulationParameters p;
    p.m_Nx = 50;
    p.m_Ny = 40;
    auto place = [&](std::uint64_t seed, std::uint64_t set, std::uint64_t replicate) {
        UniformPlacer placer(seed, set, replicate);
        PlacedComposition placed;
        PlacementBatch batch;
        placer.Place(p, 0.25, placed, batch);
        placer.Place(p, 0.25, placed, batch);  // the second composition continues the stream
        // The comparisons and the bit count below read only these first 50 words, so they rely on
        // every placed bit of the 50 × 40 lattice lying within them.
        return std::vector<std::uint64_t>(placed.bits.Words(), placed.bits.Words() + 50);
    };
    EXPECT_EQ(place(1, 2, 3), place(1, 2, 3));
    EXPECT_NE(place(1, 2, 3), place(1, 2, 4));
    EXPECT_NE(place(1, 2, 3), place(1, 3, 3));
    EXPECT_NE(place(1, 2, 3), place(2, 2, 3));
    PlacedComposition placed;
    PlacementBatch batch;
    UniformPlacer(9, 1, 1).Place(p, 0.25, placed, batch);
    // 50 × 40 gives 2000 lattice points, so a single composition at 0.25 must place exactly
    // CholesterolCount(2000, 0.25) molecules.
    EXPECT_EQ(placed.result.mChol, CholesterolCount(2000, 0.25));
    std::size_t set = 0;
    // Counting set bits shows that no two molecules landed on the same point, since a duplicate
    // would leave fewer bits than mChol.
    for (std::size_t w = 0; w < 50; ++w) set += static_cast<std::size_t>(__builtin_popcountll(placed.bits.Words()[w]));
    EXPECT_EQ(set, static_cast<std::size_t>(placed.result.mChol));
}

}  // namespace
