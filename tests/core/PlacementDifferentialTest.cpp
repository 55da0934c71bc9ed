// The placement by regions against the literal one-by-one placement: the same points set and
// the generator left in the same state, on lattices and batch shapes that send the draws
// through full batches, batches cut at what is still to place, and the one-by-one tail; with
// its rounds shared by the threads of a pool, for both generators.
#include "core/CholesterolPlacement.h"
#include "core/ParameterTable.h"
#include "oracle/LiteralComposition.h"
#include "core/RunComposition.h"
#include "core/SimulationError.h"
#include "core/UniformPlacement.h"
#include "core/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct BatchCase {
    std::string name;
    int nx, ny;
    int regionShift;           // log2 of the bits per region
    std::size_t largestBucket;  // candidates per region probed together
    std::uint64_t oneByOneBits;  // lattices of at most this many bits are not batched
    std::vector<double> compositions;
};

std::ostream& operator<<(std::ostream& out, const BatchCase& c) { return out << c.name; }

SimulationParameters LatticeOf(int nx, int ny) {
    SimulationParameters p;
    p.m_Nx = nx;
    p.m_Ny = ny;
    return p;
}

// Makes `literal` an empty lattice of p's shape for the literal placement.
void MakeEmpty(const SimulationParameters& p, Lattice& literal) {
    RebuildLattice(literal, p.m_Nx, p.m_Ny);  // not cleared by itself
    for (int i = 0; i < literal.Rows(); ++i) std::memset(literal.m_ppChol[i], 0, literal.Columns());
}

// The bits against the literal lattice, point by point; and mChol of them set.
void ExpectSamePoints(const SimulationParameters& p, const OccupancyBits& bits, const Lattice& literal, std::int32_t mChol) {
    int set = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(p.m_Ny));
    for (int i = 0; i < p.m_Nx; ++i) {
        for (int j = 0; j < p.m_Ny; ++j) row[j] = (bits.Row(i)[j / 64] >> (j % 64)) & 1;
        for (std::uint8_t point : row) set += point;
        if (std::memcmp(row.data(), literal.m_ppChol[i], row.size()) == 0) continue;
        for (int j = 0; j < p.m_Ny; ++j) ASSERT_EQ(row[j], literal.m_ppChol[i][j]) << "point " << i << "," << j;
    }
    EXPECT_EQ(set, mChol);
}

// Places mChol molecules on p's lattice both ways, each generator going on from where it was,
// and compares the points set and the generators' states.
void ExpectSameAsLiteral(const SimulationParameters& p, std::int32_t mChol, PlacementBatch& batch,
                         RandomGenerator& fastGenerator, RandomGenerator& literalGenerator, WorkerPool* pool = nullptr) {
    Lattice literal;
    MakeEmpty(p, literal);
    OccupancyBits bits;
    bits.Reset(p.m_Nx, p.m_Ny);
    PlaceCholesterol(p, mChol, bits, fastGenerator, batch, pool);
    LiteralPlaceCholesterol(p, mChol, literal, literalGenerator);
    ASSERT_EQ(fastGenerator.State(), literalGenerator.State());
    ExpectSamePoints(p, bits, literal, mChol);
}

// The same with pcg64.
void ExpectSameAsLiteral(const SimulationParameters& p, std::int32_t mChol, PlacementBatch& batch, pcg64& fastEngine,
                         pcg64& literalEngine, WorkerPool* pool) {
    Lattice literal;
    MakeEmpty(p, literal);
    OccupancyBits bits;
    bits.Reset(p.m_Nx, p.m_Ny);
    RunPlacement(*BeginUniformPlacement(p, mChol, bits, fastEngine, batch, pool->ThreadCount()), pool);
    LiteralPlaceCholesterolUniform(p, mChol, literal, literalEngine);
    ASSERT_TRUE(fastEngine == literalEngine);
    ExpectSamePoints(p, bits, literal, mChol);
}

class PlacementDifferentialTest : public testing::TestWithParam<BatchCase> {};

TEST_P(PlacementDifferentialTest, SamePointsAndGeneratorStateAsOneByOne) {
    const BatchCase& c = GetParam();
    const SimulationParameters p = LatticeOf(c.nx, c.ny);
    PlacementBatch batch(c.regionShift, c.largestBucket, c.oneByOneBits);
    RandomGenerator fastGenerator, literalGenerator;
    for (double x : c.compositions) {
        SCOPED_TRACE("x=" + std::to_string(x));
        ExpectSameAsLiteral(p, CholesterolCount(c.nx * c.ny, x), batch, fastGenerator, literalGenerator);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Batches, PlacementDifferentialTest,
    testing::Values(
        // Buckets probed many times as they fill, batches cut to what is left, then the tail.
        BatchCase{"ManySmallRegions", 300, 200, 10, 64, 0, {0.1, 0.5, 0.9}},
        // Rows of 77 points padded to 128 bits; regions of two rows.
        BatchCase{"RegionsOfTwoPaddedRows", 97, 77, 8, 16, 0, {0.3, 0.7}},
        // Regions of 2^18 bits: entries far past 16 bits.
        BatchCase{"WideRegions", 900, 700, 18, 256, 0, {0.2, 0.7}},
        // Buckets large enough that each is probed only at the end of its batch.
        BatchCase{"BucketsProbedAtTheEnd", 256, 256, 12, 1 << 14, 0, {0.5}},
        // A region holds only 64 bits, one point: the longest row and column of the limits.
        BatchCase{"LongestRowOneWordRegions", 65539, 1, 6, 8, 0, {0.4}},
        BatchCase{"LongestColumn", 1, 65539, 10, 64, 0, {0.6}},
        // Nearly every placeable point: most candidates find their point taken.
        BatchCase{"NearlyFull", 40, 40, 6, 4, 0, {0.97}},
        // The defaults, on a lattice large enough to be placed by regions.
        BatchCase{"DefaultRegions", 6000, 6000, PlacementBatch::kDefaultRegionShift, PlacementBatch::kLargestBucket,
                  PlacementBatch::kDefaultOneByOneBits, {0.3}}),
    [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

// The batch keeps its landing tables from one placement to the next: a lattice of another
// length, another width or another padding of its rows must get tables of its own.
TEST(PlacementDifferentialTest, OneBatchServesLatticesOfEveryShapeInTurn) {
    PlacementBatch batch;
    RandomGenerator fastGenerator, literalGenerator;
    for (const auto& [nx, ny] : std::vector<std::pair<int, int>>{{50, 40}, {50, 40}, {50, 70}, {80, 70}, {80, 64}, {50, 40}}) {
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
        ExpectSameAsLiteral(LatticeOf(nx, ny), CholesterolCount(nx * ny, 0.4), batch, fastGenerator, literalGenerator);
        if (HasFatalFailure()) return;
    }
}

TEST(PlacementDifferentialTest, GivesUpAtTheSameDrawInBatches) {
    // (9, 9) needs 32767 for both values of one attempt: 5000 attempts never find it.
    const SimulationParameters p = LatticeOf(10, 10);
    const auto messageOf = [&](PlacementBatch& batch) {
        OccupancyBits bits;
        bits.Reset(10, 10);
        RandomGenerator generator;
        try {
            PlaceCholesterol(p, 100, bits, generator, batch, nullptr, 5000);
        } catch (const LatticeError& error) {
            return std::string(error.what());
        }
        return std::string("placed all 100");
    };
    PlacementBatch oneByOne;
    PlacementBatch tinyRegions(6, 4, 0);
    const std::string expected = messageOf(oneByOne);
    EXPECT_NE(expected.find("after 10000 random draws only 81 of 100 molecules"), std::string::npos) << expected;
    EXPECT_EQ(messageOf(tinyRegions), expected);
}

// The vector lanes place candidates with a / 32767 made of adds and shifts: exact up to a value
// times the longest span, on both sides of every multiple of 32767.
TEST(PlacementDifferentialTest, DivisionByTheLargestValueIsExactOverEverySpan) {
    constexpr std::uint32_t kMax = RandomGenerator::kMaxValue;
    constexpr std::uint32_t kLargest = kMax * (kMaxLatticeSide - 1);
    for (std::uint32_t q = 0; q <= kLargest / kMax; ++q) {
        for (const std::uint32_t rest : {0u, 1u, kMax - 1}) {
            const std::uint32_t a = q * kMax + rest;
            if (a > kLargest) continue;
            ASSERT_EQ(Landing::DivideByMaxValue(a), a / kMax) << a;
        }
    }
}

// The one-by-one tail takes candidates 16 at a time: a placement whose last molecule comes with
// the last candidate of a block must stop there, and one that ends a candidate before or after
// a block's end as well.
TEST(PlacementDifferentialTest, LastMoleculeOnEitherSideOfABlockEnd) {
    const SimulationParameters p = LatticeOf(50, 40);
    std::vector<int> found;  // attempts % 16 of the counts tried
    for (std::int32_t mChol = 200; mChol < 600 && found.size() < 3; ++mChol) {
        Lattice counting;
        MakeEmpty(p, counting);
        RandomGenerator counter;
        const long long attempts = LiteralPlaceCholesterol(p, mChol, counting, counter);
        const int rest = static_cast<int>(attempts % 16);
        if (rest != 0 && rest != 1 && rest != 15) continue;
        if (std::find(found.begin(), found.end(), rest) != found.end()) continue;
        found.push_back(rest);
        SCOPED_TRACE(std::to_string(mChol) + " molecules in " + std::to_string(attempts) + " attempts");
        PlacementBatch batch;
        RandomGenerator fastGenerator, literalGenerator;
        ExpectSameAsLiteral(p, mChol, batch, fastGenerator, literalGenerator);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(found.size(), 3u) << "no count ended at each side of a block's end";
}

// Rounds shared by the threads of a pool: each piece drawn from the generator's state at its
// first attempt, the regions probed in whatever order the threads come to them.
struct PoolCase {
    std::string name;
    int nx, ny;
    int threads;
    int regionShift;
    std::size_t largestBucket;
    std::uint64_t oneByOneBits;
    std::uint64_t smallestPiece;  // 0: the batch's own
    std::vector<double> compositions;
};

std::ostream& operator<<(std::ostream& out, const PoolCase& c) { return out << c.name; }

class PoolPlacementDifferentialTest : public testing::TestWithParam<std::tuple<PoolCase, PlacementGenerator>> {};

TEST_P(PoolPlacementDifferentialTest, SamePointsAndGeneratorStateAsOneByOne) {
    const auto& [c, generator] = GetParam();
    const SimulationParameters p = LatticeOf(c.nx, c.ny);
    WorkerPool pool(c.threads);
    PlacementBatch batch(c.regionShift, c.largestBucket, c.oneByOneBits, c.smallestPiece);
    RandomGenerator fastGenerator, literalGenerator;
    pcg64 fastEngine(17, 3);
    pcg64 literalEngine = fastEngine;
    for (double x : c.compositions) {
        SCOPED_TRACE("x=" + std::to_string(x));
        const std::int32_t mChol = CholesterolCount(c.nx * c.ny, x);
        if (generator == PlacementGenerator::Original) {
            ExpectSameAsLiteral(p, mChol, batch, fastGenerator, literalGenerator, &pool);
        } else {
            ExpectSameAsLiteral(p, mChol, batch, fastEngine, literalEngine, &pool);
        }
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, PoolPlacementDifferentialTest,
    testing::Combine(
        testing::Values(
            // Pieces of a single attempt allowed: every step is a round, down to the last, which
            // ends exactly at the last molecule.
            PoolCase{"EveryStepARound", 120, 90, 2, 8, 16, 0, 1, {0.1, 0.5, 0.9}},
            PoolCase{"EveryStepARoundThreeThreads", 97, 77, 3, 7, 8, 0, 1, {0.3, 0.8}},
            // Rounds while enough is left, then the rest one by one.
            PoolCase{"RoundsThenOneByOne", 300, 200, 3, 10, 64, 0, 0, {0.3, 0.9}},
            // Bits that fit the cache, shared only from four threads on.
            PoolCase{"CachedBitsFourThreads", 200, 150, 4, PlacementBatch::kDefaultRegionShift,
                     PlacementBatch::kLargestBucket, PlacementBatch::kDefaultOneByOneBits, 64, {0.2, 0.6}},
            // Nearly every placeable point: most candidates of the last rounds find their point taken.
            PoolCase{"NearlyFull", 40, 40, 2, 6, 4, 0, 1, {0.97}}),
        testing::Values(PlacementGenerator::Original, PlacementGenerator::Pcg64)),
    [](const testing::TestParamInfo<std::tuple<PoolCase, PlacementGenerator>>& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == PlacementGenerator::Original ? "Original" : "Pcg64");
    });

}  // namespace
