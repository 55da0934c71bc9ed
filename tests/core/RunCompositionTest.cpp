/*
 * Checks RunComposition and PlaceCholesterol on small lattices. Each test builds a Lattice with
 * RebuildLattice and runs one or more compositions with a RandomGenerator. It then compares the
 * returned RunResult and the lattice's m_ppChol and m_ppLo grids with known values. Lattice10
 * fixes the size, the window m_Dx/m_Dy and m_Xcrit. Where a test runs several compositions it
 * reuses one lattice and one generator, so later runs start from the draws and grids the earlier
 * ones left.
 */
#include "core/CholesterolPlacement.h"
#include "core/RunComposition.h"
#include "core/SimulationError.h"

#include <gtest/gtest.h>

namespace {

// Parameters for a 10 x 10 lattice whose local window is window x window points and whose Lo
// threshold is xcrit; every other field keeps its default.
SimulationParameters Lattice10(double xcrit = 0.35, int window = 5) {
    SimulationParameters p;
    p.m_Nx = p.m_Ny = 10;
    p.m_Dx = p.m_Dy = window;
    p.m_Xcrit = xcrit;
    return p;
}

TEST(RunCompositionTest, MoleculeCountsOnTenByTen) {
    struct Case {
        double x;
        int chol, dppc;
    };
    const SimulationParameters p = Lattice10();
    Lattice lattice;
    RebuildLattice(lattice, 10, 10);
    RandomGenerator generator;
    // In every expected pair chol + 2 * dppc stays within the 100 points: 6 + 94 = 100, 5 + 94 =
    // 99, 33 + 66 = 99, 0 + 100 = 100. The same lattice and generator serve all four cases.
    for (const Case& c : {Case{0.12, 6, 47}, Case{0.10, 5, 47}, Case{0.50, 33, 33}, Case{0.0, 0, 50}}) {
        const RunResult r = RunComposition(p, c.x, lattice, generator);
        EXPECT_EQ(r.mChol, c.chol) << c.x;
        EXPECT_EQ(r.mDPPC, c.dppc) << c.x;
        // Counting the set cells of m_ppChol over the 10 x 10 points shows the lattice holds
        // exactly as many molecules as mChol reports.
        int placed = 0;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) placed += lattice.m_ppChol[x][y];
        EXPECT_EQ(placed, c.chol) << c.x;
    }
    // Every point: the last one, (9, 9), waits for two draws of 32767 in a row, so only count.
    EXPECT_EQ(CholesterolCount(100, 1.0), 100);
}

TEST(RunCompositionTest, FirstCompositionSeedsWithTheFirstDraw) {
    const SimulationParameters p = Lattice10();
    Lattice lattice;
    RebuildLattice(lattice, 10, 10);
    RandomGenerator generator;
    RunComposition(p, 0.0, lattice, generator);  // places nothing, but reseeds
    // No placement draws are made at x = 0, so the state checked is the one the first
    // composition's seeding alone leaves.
    EXPECT_EQ(generator.State(), 41u);
}

TEST(RunCompositionTest, NoCholesterolMeansAllLd) {
    const SimulationParameters p;
    Lattice lattice;
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    RandomGenerator generator;
    const RunResult r = RunComposition(p, 0.0, lattice, generator);
    // Default parameters give a 2000 x 2000 lattice. With no cholesterol every point is Ld, the
    // DPPC count is 2000000 and the average molecular volume equals the Ld DPPC volume, 1.223.
    EXPECT_EQ(r, (RunResult{0.0, 2000000, 0, 2000000, 0, 0, 0, 0, 0.0, 1.223}));
}

TEST(RunCompositionTest, CriticalFractionAtTheExtremes) {
    Lattice lattice;
    RebuildLattice(lattice, 10, 10);
    RandomGenerator generator;
    // Xcrit 0 puts all 100 points in Lo, so every molecule counts as Lo and mXLo reaches 100.0.
    // Xcrit 1.5 is above any local fraction, so no point is Lo.
    const RunResult all = RunComposition(Lattice10(0.0), 0.3, lattice, generator);
    EXPECT_EQ(all.nLo, 100);
    EXPECT_EQ(all.mLoChol, all.mChol);
    EXPECT_EQ(all.mLoDPPC, all.mDPPC);
    EXPECT_EQ(all.mXLo, 100.0);
    const RunResult none = RunComposition(Lattice10(1.5), 0.3, lattice, generator);
    EXPECT_EQ(none.nLo, 0);
    EXPECT_EQ(none.mXLo, 0.0);
    // A single point is Lo exactly where it holds cholesterol.
    const RunResult single = RunComposition(Lattice10(0.5, 1), 0.3, lattice, generator);
    EXPECT_EQ(single.nLo, single.mChol);
    EXPECT_EQ(single.mLoChol, single.mChol);
    EXPECT_EQ(single.mLoDPPC, 0);
    // The grids compared are those left by the window-1 run, the last of the three.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(lattice.m_ppLo[x][y], lattice.m_ppChol[x][y]);
}

TEST(RunCompositionTest, HaloRepeatsTheLatticeButNotInTheCorner) {
    // A 6 x 6 window on 10 points reaches 5 points past the edge, so indices run to 14. Rows past
    // 9 repeat row x - 10 and columns past 9 repeat column y - 10, while the 5 x 5 corner where
    // both are past 9 stays 0.
    SimulationParameters p = Lattice10(0.0, 6);
    Lattice lattice;
    RebuildLattice(lattice, 10, 10);
    RandomGenerator generator;
    RunComposition(p, 0.9, lattice, generator);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            const std::uint8_t value = lattice.m_ppChol[x][y];
            if (x >= 10 && y >= 10) {
                EXPECT_EQ(value, 0) << "corner " << x << "," << y;
            } else if (x >= 10) {
                EXPECT_EQ(value, lattice.m_ppChol[x - 10][y]) << x << "," << y;
            } else if (y >= 10) {
                EXPECT_EQ(value, lattice.m_ppChol[x][y - 10]) << x << "," << y;
            }
        }
    }
}

TEST(CholesterolPlacementTest, GivesUpWhenTheDrawsAreSpent) {
    // (9, 9) needs 32767 for both values of one attempt: a thousand attempts never find it.
    SimulationParameters p = Lattice10();
    // PlaceCholesterol is called directly on an OccupancyBits with the attempt limit lowered to
    // 1000; at two draws per attempt that gives the 2000 draws the message reports.
    OccupancyBits bits;
    bits.Reset(10, 10);
    RandomGenerator generator;
    try {
        PlaceCholesterol(p, 100, bits, generator, 1000);
        FAIL() << "placement of every point finished in 1000 attempts";
    } catch (const LatticeError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("after 2000 random draws"), std::string::npos) << message;
        EXPECT_NE(message.find("of 100 molecules"), std::string::npos) << message;
        EXPECT_NE(message.find("smaller cholesterol mole fraction"), std::string::npos) << message;
    }
    // The real limit is the generator's whole period.
    EXPECT_EQ(2 * kPlacementAttemptLimit, std::uint64_t{1} << 32);
}

}  // namespace
