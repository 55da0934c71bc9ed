/*
 * Checks that the fast composition code gives exactly what the literal algorithm in
 * LiteralRunComposition gives, for a fixed list of shapes, for shapes drawn at random and for a
 * sweep run on one to three threads. Each comparison gives both sides their own lattice and
 * generator and runs the same compositions in the same order. It then compares every RunResult
 * field, the generator states, and the cholesterol and Lo grids point by point. Lattices and
 * generators are reused from one composition to the next, so whatever one composition leaves
 * behind is present when the next one runs.
 */
#include "core/CompositionSeries.h"
#include "oracle/LiteralComposition.h"
#include "core/ParameterLimits.h"
#include "core/RunComposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

// One test case: an nx × ny lattice, a dx × dy window and the threshold xcrit. The compositions
// are run in turn on the same two lattices, and name labels the test.
struct Shape {
    std::string name;
    int nx, ny, dx, dy;
    double xcrit;
    std::vector<double> compositions;
};

// gtest prints a parameter through operator<<, so a failure shows only the case's name and not
// every field.
std::ostream& operator<<(std::ostream& out, const Shape& s) { return out << s.name; }

// The grid is picked through a pointer to member (m_ppChol or m_ppLo) and compared over every row
// and column the lattice holds. A fast memcmp checks each row first, and only a row that differs
// is walked point by point. The ASSERT then reports the first differing point with its coordinates
// and leaves this function.
void ExpectSameGrid(const Lattice& fast, const Lattice& literal, std::uint8_t** Lattice::*grid, const char* what) {
    ASSERT_EQ(fast.Rows(), literal.Rows());
    ASSERT_EQ(fast.Columns(), literal.Columns());
    for (int x = 0; x < fast.Rows(); ++x) {
        const std::uint8_t* a = (fast.*grid)[x];
        const std::uint8_t* b = (literal.*grid)[x];
        if (std::memcmp(a, b, static_cast<std::size_t>(fast.Columns())) != 0) {
            for (int y = 0; y < fast.Columns(); ++y) {
                ASSERT_EQ(a[y], b[y]) << what << " grid differs at x=" << x << " y=" << y;
            }
        }
    }
}

// Counts are compared by value. The doubles are compared byte by byte, so two NaNs with the same
// bits are equal, while 0.0 and -0.0, which == would call equal, are not.
void ExpectSameResult(const RunResult& a, const RunResult& b) {
    EXPECT_EQ(a.mDPPC, b.mDPPC);
    EXPECT_EQ(a.mChol, b.mChol);
    EXPECT_EQ(a.mLdDPPC, b.mLdDPPC);
    EXPECT_EQ(a.mLoDPPC, b.mLoDPPC);
    EXPECT_EQ(a.mLdChol, b.mLdChol);
    EXPECT_EQ(a.mLoChol, b.mLoChol);
    EXPECT_EQ(a.nLo, b.nLo);
    // Bit for bit, NaN included.
    EXPECT_EQ(std::memcmp(&a.Xc, &b.Xc, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&a.mXLo, &b.mXLo, sizeof(double)), 0) << a.mXLo << " vs " << b.mXLo;
    EXPECT_EQ(std::memcmp(&a.AveMolVol, &b.AveMolVol, sizeof(double)), 0) << a.AveMolVol << " vs " << b.AveMolVol;
}

// The parameters must pass FindParameterProblem first; a case outside the limits fails the ASSERT
// and runs nothing.
void ExpectSameRuns(const Shape& s) {
    SimulationParameters p;
    p.m_Nx = s.nx;
    p.m_Ny = s.ny;
    p.m_Dx = s.dx;
    p.m_Dy = s.dy;
    p.m_Xcrit = s.xcrit;
    ASSERT_FALSE(FindParameterProblem(p).has_value());
    Lattice fast, literal;
    RebuildLattice(fast, p.m_Nx, p.m_Ny);
    RebuildLattice(literal, p.m_Nx, p.m_Ny);
    // Stale content from a previous composition must not leak into the next.
    RandomGenerator fastGenerator, literalGenerator;
    for (double x : s.compositions) {
        SCOPED_TRACE("x=" + std::to_string(x));
        const RunResult a = RunComposition(p, x, fast, fastGenerator);
        const RunResult b = LiteralRunComposition(p, x, literal, literalGenerator);
        ExpectSameResult(a, b);
        EXPECT_EQ(fastGenerator.State(), literalGenerator.State());
        ExpectSameGrid(fast, literal, &Lattice::m_ppChol, "cholesterol");
        ExpectSameGrid(fast, literal, &Lattice::m_ppLo, "Lo");
    }
}

class CompositionDifferentialTest : public testing::TestWithParam<Shape> {};

TEST_P(CompositionDifferentialTest, FastCoreEqualsLiteralAlgorithm) { ExpectSameRuns(GetParam()); }

// Shapes drawn at random within the limits (a fixed seed, so a failure repeats).
TEST(CompositionDifferentialTest, RandomShapesWithinTheLimits) {
    // The random test uses its own generator here, separate from the RandomGenerator instances
    // being compared.
    std::mt19937 random(20261214);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int n = 0; n < 40; ++n) {
        const int nx = uniform(1, 160);
        const int ny = uniform(1, 160);
        // HaloWidth(nx) + 1 is the widest window the limits accept. For example, nx = 10 gives a
        // halo of 5, so windows up to 6 points wide.
        const int reach = HaloWidth(nx) + 1;
        // xcrit is drawn a little outside [0, 1], and the first composition may be negative, so
        // the draws also reach the edge cases.
        Shape s{"random " + std::to_string(n), nx, ny, uniform(1, reach), uniform(1, reach), real(-0.1, 1.1),
                {real(-0.3, 0.2), real(0.0, 0.9)}};
        SCOPED_TRACE(s.name + ": " + std::to_string(nx) + "x" + std::to_string(ny) + " window " +
                     std::to_string(s.dx) + "x" + std::to_string(s.dy) + " xcrit " + std::to_string(s.xcrit));
        ExpectSameRuns(s);
        // A fatal failure stops the loop at the first shape that breaks, so the log does not fill
        // with later failures.
        if (HasFatalFailure()) return;
    }
}

// A sweep places each composition while the previous one is scanned, on any number of
// threads; the draws and the results must still be those of one composition after the other.
TEST(CompositionSeriesTest, SweepEqualsLiteralCompositionsInTurn) {
    SimulationParameters p;
    p.m_Nx = 83;
    p.m_Ny = 61;
    p.m_Dx = 4;
    p.m_Dy = 6;
    p.m_Xcrit = 0.3;
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        WorkerPool pool(threads);
        Lattice fast, literal;
        RebuildLattice(fast, p.m_Nx, p.m_Ny);
        RebuildLattice(literal, p.m_Nx, p.m_Ny);
        RandomGenerator fastGenerator, literalGenerator;
        // The placer draws from fastGenerator, so the series advances the same generator that is
        // compared with literalGenerator.
        OriginalPlacer placer(fastGenerator);
        CompositionSeries series(p, fast, placer, pool);
        // 51 is the default number of compositions in a sweep.
        ASSERT_EQ(series.Count(), 51);
        for (int k = 0; k < series.Count(); ++k) {
            SCOPED_TRACE("k=" + std::to_string(k));
            const RunResult a = series.Next();
            const RunResult b = LiteralRunComposition(p, CompositionOfStep(p, k), literal, literalGenerator);
            ExpectSameResult(a, b);
            ExpectSameGrid(fast, literal, &Lattice::m_ppChol, "cholesterol");
            ExpectSameGrid(fast, literal, &Lattice::m_ppLo, "Lo");
        }
        // Compared only once, after the last step: during the sweep the next composition may be
        // placed while the previous one is still being checked.
        EXPECT_EQ(fastGenerator.State(), literalGenerator.State());
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cases cover windows of exactly halo + 1, halos wider than Ny (nx = 100 gives a halo of 50,
// against a Dy of 51 and Ny = 12), 1 × 1 windows, xcrit below 0, above 1 and NaN, a negative
// composition, lattices of one point, one row or the longest allowed side, and windows of zero or
// negative size.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CompositionDifferentialTest,
    testing::Values(
        Shape{"Square10Window5", 10, 10, 5, 5, 0.35, {0.12, 0.3, 0.5, 0.9}},
        Shape{"Window6IsHaloPlusOne", 10, 10, 6, 6, 0.3, {0.2, 0.4, 0.8}},
        Shape{"HaloWiderThanNy", 100, 12, 7, 51, 0.3, {0.1, 0.3, 0.5}},
        Shape{"HaloMuchWiderThanNy", 2000, 10, 5, 101, 0.2, {0.05, 0.3}},
        Shape{"OneByOneWindow", 37, 23, 1, 1, 0.5, {0.0, 0.25, 0.9}},
        Shape{"TallNarrowWindow", 60, 45, 1, 31, 0.2, {0.1, 0.4}},
        Shape{"WideFlatWindow", 60, 45, 31, 1, 0.2, {0.1, 0.4}},
        Shape{"WindowsReachCorner", 11, 11, 6, 6, 0.1, {0.3, 0.6}},
        Shape{"XcritZeroMarksAll", 30, 17, 4, 3, 0.0, {0.0, 0.2}},
        Shape{"XcritNegative", 30, 17, 4, 3, -2.5, {0.1}},
        Shape{"XcritAboveOne", 30, 17, 4, 3, 1.01, {0.3, 1.0}},
        Shape{"XcritNaN", 30, 17, 4, 3, kNaN, {0.3}},
        Shape{"NegativeComposition", 20, 20, 3, 3, 0.35, {-0.3}},
        Shape{"OnePointLattice", 1, 1, 1, 1, 0.5, {0.0, 0.9}},
        Shape{"OneColumnLattice", 1, 40, 1, 1, 0.3, {0.5}},
        Shape{"LongestColumn", 1, 65539, 1, 1, 0.5, {0.6, 0.6}},
        Shape{"LongestRow", 65539, 1, 3, 1, 0.2, {0.4}},
        Shape{"EmptyWindowMarksNothing", 20, 20, 0, 3, -1.0, {0.4}},
        Shape{"NegativeWindowMarksNothing", 20, 20, 3, -2, -1.0, {0.4}},
        Shape{"LargeLatticeDefaultWindow", 433, 389, 5, 5, 0.35, {0.0, 0.17, 0.5}},
        Shape{"LargeWindow", 300, 257, 80, 77, 0.3, {0.25}},
        Shape{"OddHaloSizes", 99, 13, 50, 50, 0.25, {0.3}}),
    [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
