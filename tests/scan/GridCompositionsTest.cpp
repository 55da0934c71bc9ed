/*
 * Checks how a grid's xc key becomes the compositions each set sweeps: the sweep's own
 * compositions when xc is absent, or a number, a list or a decimal range without drift when it is
 * given. Compositions a sweep cannot run are reported through GridError together with the grid's
 * other problems. The domains key chooses whether stored rows carry domain counts and a size
 * distribution, which sets the stored row length and what UnitRowBuilder::Rebuild accepts when it
 * reads rows back.
 */
#include "scan/GridCompositions.h"
#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace scan;

// Gives the joined text of every problem ParseScanGrid reports, or an empty string when the grid
// is accepted, so a search for an expected message fails on an accepted grid.
std::string Problems(const std::string& text) {
    try {
        ParseScanGrid(text, "g.toml");
    } catch (const GridError& error) {
        return error.what();
    }
    return {};
}

TEST(GridCompositionsTest, WithoutXcASweepRunsTheCompositionsOfTheDataFile) {
    const ScanGrid grid = ParseScanGrid("nx = 100\n", "g.toml");
    // With xc absent the grid takes the 51 compositions that CompositionOfStep gives for steps 0
    // to 50, so a unit of one replicate holds 51 rows.
    ASSERT_EQ(grid.compositions.size(), 51u);
    SimulationParameters sweep;
    for (int k = 0; k < 51; ++k) EXPECT_EQ(grid.compositions[static_cast<std::size_t>(k)], CompositionOfStep(sweep, k)) << k;
    EXPECT_EQ(RowsPerUnit(grid), 51);
    // Picture mode runs the single composition given by xchol instead of a sweep.
    const ScanGrid picture = ParseScanGrid("mode = \"picture\"\nxchol = 0.3\n", "g.toml");
    EXPECT_EQ(picture.CompositionsOf(picture.Set(1)), std::vector<double>{0.3});
}

TEST(GridCompositionsTest, XcIsANumberAListOrARangeWithoutDrift) {
    EXPECT_EQ(ParseScanGrid("xc = 0.25\n", "g.toml").compositions, std::vector<double>{0.25});
    EXPECT_EQ(ParseScanGrid("xc = [0, 0.1, 0.95]\n", "g.toml").compositions, (std::vector<double>{0, 0.1, 0.95}));
    const ScanGrid grid = ParseScanGrid("xc = { from = 0.7, to = 0.78, step = 0.0025 }\nreplicates = 2\n", "g.toml");
    // From 0.7 to 0.78 by 0.0025 is 32 steps, so there are 33 values with both ends included.
    ASSERT_EQ(grid.compositions.size(), 33u);
    // Each value the double nearest to what is written: 0.7025, not 0.7 + 0.0025.
    for (std::size_t i = 0; i < grid.compositions.size(); ++i) {
        EXPECT_EQ(grid.compositions[i], static_cast<double>(7000 + 25 * static_cast<int>(i)) / 10000) << i;
    }
    EXPECT_EQ(RowsPerUnit(grid), 2 * 33);
    // A composition of the grid runs in every set, and is built back from the store as run.
    const UnitRowBuilder builder(grid, 0);
    UnitRow row;
    // Of the 66 rows, 0 to 32 are replicate 1 and row 33 starts replicate 2, so row 34 is
    // replicate 2's second composition, 0.7025; a default StoredRow is enough, since only the
    // replicate and Xc are checked.
    ASSERT_TRUE(builder.Rebuild(34, StoredRow{}, row));
    EXPECT_EQ(row.replicate, 2);
    EXPECT_EQ(row.result.Xc, 0.7025);
}

TEST(GridCompositionsTest, CompositionsThatASweepCannotRunAreListedWithTheOtherProblems) {
    struct Case {
        std::string grid;
        std::string expected;
    };
    const Case cases[] = {
        {"xc = [0.1, 0.3, 0.2]\n", "g.toml:1:6: xc[2] = 0.2 comes down from 0.3: the compositions must increase."},
        {"xc = [0.1, 0.1]\n", "g.toml:1:6: xc[1] = 0.1 repeats 0.1: the compositions must increase."},
        {"xc = -0.1\n", "g.toml:1:6: xc = -0.1 is not a composition a sweep can run: each must be at least 0 and below 2."},
        {"xc = [0.5, 2]\n", "xc[1] = 2 is not a composition a sweep can run: each must be at least 0 and below 2."},
        {"xc = { from = 0.5, to = 0.1, step = 0.1 }\n", "is empty: the step must lead from \"from\" towards \"to\""},
        {"xc = []\n", "xc is an empty list: give at least one value."},
        {"xc = \"all\"\n", "xc must be a number, a list of them, or a range"},
        {"mode = \"picture\"\nxc = [0.1, 0.2]\n", "g.toml:2:6: xc gives the compositions of a sweep, but a picture runs one"},
        {"nx = [100, 40000]\nny = 10\nxc = [0.5, 0.95]\n", "set 2 (nx = 40000): xc: Cholesterol mole fraction = 0.95 is not "
                                                             "allowed: it asks for 361905 cholesterol molecules, but on a "
                                                             "lattice of 40000 x 10 at most 327680 points can hold one"},
        {"domains = \"counted\"\n", "domains must be true (count the Lo domains of every composition), \"distribution\""},
    };
    // Each case is searched for as a piece of the joined problems, so the expected text may be
    // only part of a message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const std::string problems = Problems(c.grid);
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
    }
    // Listed with the grid's other problems, in the order of the file.
    const std::string both = Problems("xc = [0.2, 0.1]\ndx = 0\n");
    EXPECT_LT(both.find("xc[1]"), both.find("dx")) << both;
    // The smaller lattice has room for every composition: only set 2 is refused.
    EXPECT_EQ(Problems("nx = [100, 40000]\nny = 10\nxc = [0.5, 0.95]\n").find("set 1"), std::string::npos);
}

TEST(GridCompositionsTest, DistributionCountsDomainsAndKeepsTheirSizes) {
    const ScanGrid grid = ParseScanGrid("domains = \"distribution\"\n", "g.toml");
    EXPECT_TRUE(grid.domains);
    EXPECT_TRUE(grid.sizeDistribution);
    const ScanGrid counted = ParseScanGrid("domains = true\n", "g.toml");
    EXPECT_TRUE(counted.domains);
    EXPECT_FALSE(counted.sizeDistribution);
    // Rows of grids without sizes keep their length, so stores written before still read.
    EXPECT_EQ(StoredRowBytes(counted), 28u);
    EXPECT_EQ(StoredRowBytes(ParseScanGrid("nx = 100\n", "g.toml")), 8u);
    EXPECT_EQ(StoredRowBytes(grid), 28u + 4 * DomainStats::kSizeBins);
}

TEST(GridCompositionsTest, StoredSizesMustAgreeWithTheDomains) {
    const ScanGrid grid = ParseScanGrid("nx = 10\nny = 10\ndomains = \"distribution\"\nxc = 0.5\n", "g.toml");
    const UnitRowBuilder builder(grid, 0);
    // A lattice of 100 points with three domains of 1, 3 and 6 points: they add up to nLo = 10,
    // the largest is 6 and the squares sum to 46.
    StoredRow good;
    good.nLo = 10;
    good.domains = 3;
    good.largest = 6;
    good.sizeSquares = 36 + 9 + 1;
    good.sizeBins[0] = 1;  // 1
    good.sizeBins[1] = 1;  // 3
    good.sizeBins[2] = 1;  // 6
    UnitRow row;
    ASSERT_TRUE(builder.Rebuild(0, good, row));
    EXPECT_EQ(row.domains->sizeBins, good.sizeBins);
    struct Case {
        const char* what;
        int bin;
        int change;
    };
    // Each case edits one bin: one more in bin 0 makes four domains against three, one in bin 3
    // sits above the largest's bin 2, and two fewer in bin 1 leaves a count of -1.
    for (const Case& c : {Case{"a domain too many", 0, 1}, Case{"a bin above the largest", 3, 1},
                          Case{"none in the largest's bin", 2, -1}, Case{"a negative count", 1, -2}}) {
        SCOPED_TRACE(c.what);
        StoredRow bad = good;
        bad.sizeBins[static_cast<std::size_t>(c.bin)] += c.change;
        if (c.bin == 2) bad.sizeBins[1] += 1;  // as many domains, but the largest's bin empty
        EXPECT_FALSE(builder.Rebuild(0, bad, row));
    }
}

}  // namespace
