// The scan against the literature: with a 1 x 1 probe window and xcrit = 0.5 every cholesterol
// point is Lo and nothing else is, so the Lo points are site percolation on the square lattice
// at p = mChol / (Nx Ny), with pcg64 placing them uniformly. A square's crossing probability at
// the threshold tends to one half, and the threshold is p_c = 0.592746 (Newman and Ziff, Phys.
// Rev. Lett. 85, 4104 (2000)). The seed is fixed, so the run gives the same numbers every time.
#include "scan/ScanStatistics.h"
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kSquareLatticeThreshold = 0.592746;
constexpr double kTolerance = 0.003;

double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// The column's place in a header row.
std::size_t Column(const std::string& header, const std::string& name) {
    const std::vector<std::string> names = CsvFields(header);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
    }
    ADD_FAILURE() << "no column " << name << " in " << header;
    return 0;
}

TEST(PercolationTest, HalfOfTheSquaresAreCrossedAtTheSiteThresholdOfTheSquareLattice) {
    ScratchDirectory dir;
    // p = Xc / (2 - Xc): Xc = 0.744 gives p = 0.5923, and a step of 0.0025 in Xc is 0.0017 in p.
    WriteFile(dir / "grid.toml", "nx = 256\nny = 256\ndx = 1\ndy = 1\nxcrit = 0.5\n"
                                 "xc = { from = 0.7225, to = 0.7675, step = 0.0025 }\n"
                                 "generator = \"pcg64\"\nseed = 20001104\nreplicates = 300\ndomains = true\n");
    const CliResult scan = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;

    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    const std::size_t xcAt = Column(runs[0], "Xc"), cholAt = Column(runs[0], "mChol"), loAt = Column(runs[0], "nLo");
    const std::size_t xAt = Column(runs[0], "spans_x"), yAt = Column(runs[0], "spans_y");
    struct Counts {
        double p = 0;
        int replicates = 0, spansX = 0, spansY = 0;
    };
    std::map<double, Counts> byComposition;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const std::vector<std::string> row = CsvFields(runs[i]);
        ASSERT_EQ(row[cholAt], row[loAt]) << "a 1 x 1 window at xcrit 0.5 marks exactly the cholesterol points";
        Counts& c = byComposition[Number(row[xcAt])];
        c.p = Number(row[cholAt]) / (256.0 * 256.0);
        ++c.replicates;
        c.spansX += row[xAt] == "1";
        c.spansY += row[yAt] == "1";
    }
    ASSERT_EQ(byComposition.size(), 19u);
    std::vector<double> xc, p, shareX, shareY;
    for (const auto& [composition, c] : byComposition) {
        ASSERT_EQ(c.replicates, 300);
        xc.push_back(composition);
        p.push_back(c.p);
        shareX.push_back(c.spansX / 300.0);
        shareY.push_back(c.spansY / 300.0);
    }
    const auto crossingX = scan::FirstCrossing(p, shareX, 0.5);
    const auto crossingY = scan::FirstCrossing(p, shareY, 0.5);
    ASSERT_TRUE(crossingX && crossingY);
    EXPECT_NEAR(*crossingX, kSquareLatticeThreshold, kTolerance);
    EXPECT_NEAR(*crossingY, kSquareLatticeThreshold, kTolerance);
    // Neither reached at the first composition: the grid brackets the threshold.
    EXPECT_LT(shareX.front(), 0.5);
    EXPECT_GT(shareX.back(), 0.5);

    // Xp50 counts spanning either way, so it comes at or before either direction alone, and its
    // interval holds it.
    const std::vector<std::string> summary = SplitLines(ReadFile(dir / "out/summary.csv"));
    const std::vector<std::string> first = CsvFields(summary[1]);
    const double xp50 = Number(first[Column(summary[0], "Xp50")]);
    const double low = Number(first[Column(summary[0], "Xp50_ci95_low")]);
    const double high = Number(first[Column(summary[0], "Xp50_ci95_high")]);
    EXPECT_LE(xp50, *scan::FirstCrossing(xc, shareX, 0.5));
    EXPECT_LE(xp50, *scan::FirstCrossing(xc, shareY, 0.5));
    EXPECT_LE(low, xp50);
    EXPECT_GE(high, xp50);
    EXPECT_LT(high - low, 0.01) << "300 replicates place the threshold to a few steps";
}

}  // namespace
