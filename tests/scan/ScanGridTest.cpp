/*
 * Checks ParseScanGrid's reading of a grid file into the parameter sets of a scan, and how those
 * sets are numbered, split into units and spread over shards. Values come as lists, decimal ranges
 * without drift, ties to another parameter or zipped lists, and sets count from 1 as nested loops
 * with the last varying parameter fastest. Every problem in a file is gathered into one GridError,
 * each named with its file, line and column, and the [plot] table is checked against the
 * parameters that vary.
 */
#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace scan;

TEST(ScanGridTest, DecimalRangesGiveTheValuesWrittenWithoutDrift) {
    // 0.30 to 0.40 by 0.01 gives 11 values, 1.3 down to 1.0 by -0.1 gives 4, and 3 to 10 by 3
    // gives 3, 6 and 9, as 12 would pass the end, so there are 11 x 4 x 3 = 132 sets.
    const ScanGrid grid = ParseScanGrid("xcrit = { from = 0.30, to = 0.40, step = 0.01 }\n"
                                        "vld_dppc = { from = 1.3, to = 1.0, step = -0.1 }\n"
                                        "dx = { from = 3, to = 10, step = 3 }\n",
                                        "grid.toml");
    // These are compared for exact equality, so each value must be the double nearest the decimal
    // written, not the sum of repeated steps.
    EXPECT_EQ(grid.values[ParameterIndex(ParameterField::Xcrit)], (std::vector<double>{0.30, 0.31, 0.32, 0.33, 0.34, 0.35, 0.36, 0.37, 0.38, 0.39, 0.40}));
    EXPECT_EQ(grid.values[ParameterIndex(ParameterField::VLdDPPC)], (std::vector<double>{1.3, 1.2, 1.1, 1.0}));
    EXPECT_EQ(grid.values[ParameterIndex(ParameterField::Dx)], (std::vector<double>{3, 6, 9}));
    EXPECT_EQ(grid.SetCount(), 11 * 4 * 3);
}

TEST(ScanGridTest, SetsAreNumberedAsNestedLoopsWithTheLastParameterFastest) {
    const ScanGrid grid = ParseScanGrid("nx = [100, 200]\ndx = [3, 5, 7]\nvlo_chol = [0.6, 0.7]\n", "grid.toml");
    ASSERT_EQ(grid.SetCount(), 12);
    struct Expected {
        std::int64_t set;
        std::int32_t nx, dx;
        double vloChol;
    };
    for (const Expected& e : {Expected{1, 100, 3, 0.6}, Expected{2, 100, 3, 0.7}, Expected{3, 100, 5, 0.6},
                              Expected{6, 100, 7, 0.7}, Expected{7, 200, 3, 0.6}, Expected{12, 200, 7, 0.7}}) {
        // ny, xcrit and the image flag are not in the grid, so every set carries their defaults.
        const SimulationParameters p = grid.Set(e.set);
        EXPECT_EQ(p.m_Nx, e.nx) << "set " << e.set;
        EXPECT_EQ(p.m_Dx, e.dx) << "set " << e.set;
        EXPECT_EQ(p.m_VLoChol, e.vloChol) << "set " << e.set;
        EXPECT_EQ(p.m_Ny, 2000) << "a parameter left out keeps its default";
        EXPECT_EQ(p.m_Xcrit, 0.35);
        EXPECT_EQ(p.m_bDisplayImage, 0);
    }
    // With 2 x 3 x 2 values, set 8 is index 7: 7 / 6 = 1 picks nx = 200, the remainder 1 gives dx
    // index 1 / 2 = 0, so dx = 3, and vlo_chol index 1 % 2 = 1, so 0.7.
    EXPECT_EQ(grid.DescribeSet(8), "set 8 (nx = 200, dx = 3, vlo_chol = 0.7)");
}

TEST(ScanGridTest, UnitsAreSetsWithTheOriginalGeneratorAndReplicatesWithPcg64) {
    const ScanGrid original = ParseScanGrid("nx = [100, 200]\nreplicates = 3\n", "grid.toml");
    // With the original generator a unit is a whole set with all its replicates, so two sets make
    // two units, and unit 1 is set 2 with replicates 1 to 3.
    ASSERT_EQ(UnitCount(original), 2);
    EXPECT_EQ(UnitAt(original, 1).set, 2);
    EXPECT_EQ(UnitAt(original, 1).firstReplicate, 1);
    EXPECT_EQ(UnitAt(original, 1).replicateCount, 3);

    const ScanGrid pcg = ParseScanGrid("nx = [100, 200]\nreplicates = 3\ngenerator = \"pcg64\"\nseed = 5\n", "grid.toml");
    // With pcg64 each replicate is its own unit: 2 sets x 3 replicates = 6 units, and unit 4 is
    // set 4 / 3 + 1 = 2, replicate 4 % 3 + 1 = 2.
    ASSERT_EQ(UnitCount(pcg), 6);
    EXPECT_EQ(UnitAt(pcg, 4).set, 2);
    EXPECT_EQ(UnitAt(pcg, 4).firstReplicate, 2);
    EXPECT_EQ(UnitAt(pcg, 4).replicateCount, 1);
    EXPECT_EQ(pcg.seed, 5u);

    // Shard 2 of 4 takes every fourth unit starting from unit 1: of units 0 to 9 it holds 1, 5 and
    // 9.
    const Shard second{2, 4};
    std::vector<std::int64_t> held;
    for (std::int64_t unit = 0; unit < 10; ++unit) {
        if (second.Holds(unit)) held.push_back(unit);
    }
    EXPECT_EQ(held, (std::vector<std::int64_t>{1, 5, 9}));
}

TEST(ScanGridTest, EveryProblemIsListedInTheOrderOfTheFile) {
    try {
        // Three faults on three lines: an unknown key, a whole-number parameter given 2.5 and a
        // range with step 0; parsing goes on past the first to report all three.
        ParseScanGrid("colour = 1\nnx = 2.5\ndy = { from = 1, to = 2, step = 0 }\n", "g.toml");
        FAIL() << "the grid was accepted";
    } catch (const GridError& error) {
        ASSERT_EQ(error.Problems().size(), 3u) << error.what();
        // An unknown key is placed at column 1, where the key starts, and a bad value at column 6,
        // where the value starts after "nx = ".
        EXPECT_EQ(error.Problems()[0].substr(0, 11), "g.toml:1:1:");
        EXPECT_EQ(error.Problems()[1].substr(0, 11), "g.toml:2:6:");
        EXPECT_EQ(error.Problems()[2].substr(0, 11), "g.toml:3:6:");
    }
}

}  // namespace

namespace {

// A square window (dy = "dx") and zipped lists run only the sets they name, numbered as nested
// loops over what varies on its own.
TEST(ScanGridTest, TiedAndZippedParametersVaryTogether) {
    // dy = "dx" ties dy to dx, so only dx and xcrit vary: 3 x 2 = 6 sets, and set 3 (index 2) has
    // dx index 1, which is 5, with xcrit index 0, which is 0.3.
    const ScanGrid square = ParseScanGrid("dx = [3, 5, 7]\ndy = \"dx\"\nxcrit = [0.3, 0.4]\n", "grid.toml");
    ASSERT_EQ(square.SetCount(), 6);
    for (std::int64_t set = 1; set <= 6; ++set) EXPECT_EQ(square.Set(set).m_Dy, square.Set(set).m_Dx);
    EXPECT_EQ(square.Set(3).m_Dx, 5);
    EXPECT_EQ(square.Set(3).m_Xcrit, 0.3);
    EXPECT_EQ(square.DescribeSet(6), "set 6 (dx = 7, dy = 7, xcrit = 0.4)");

    // Each zipped pair advances as one parameter, nx with ny over 2 values and dx with dy over 3,
    // so there are 6 sets; set 4 (index 3) has pair index 1 for nx and ny and 0 for dx and dy.
    const ScanGrid zipped = ParseScanGrid("nx = [100, 200]\nny = [50, 80]\ndx = [3, 4, 5]\ndy = [6, 7, 8]\n"
                                          "zip = [[\"nx\", \"ny\"], [\"dx\", \"dy\"]]\n", "grid.toml");
    ASSERT_EQ(zipped.SetCount(), 2 * 3);
    EXPECT_EQ(zipped.Set(4).m_Nx, 200);
    EXPECT_EQ(zipped.Set(4).m_Ny, 80);
    EXPECT_EQ(zipped.Set(4).m_Dx, 3);
    EXPECT_EQ(zipped.Set(4).m_Dy, 6);
    EXPECT_EQ(zipped.Set(6).m_Dy, 8);
}

TEST(ScanGridTest, TiesThatCannotHoldAreListedWithTheOtherProblems) {
    try {
        // Seven problems on separate lines: a tie to no parameter, a self tie, a tie between a
        // whole number and a decimal, two keys tied to each other, and a zip of lists of different
        // lengths, all gathered with the unknown key.
        ParseScanGrid("colour = 1\ndx = \"dz\"\ndy = \"dy\"\nnx = \"xcrit\"\nvld_dppc = \"vlo_dppc\"\nvlo_dppc = \"vld_dppc\"\n"
                      "xcrit = [0.3, 0.4]\nxchol = [0.1]\nzip = [\"xcrit\", \"xchol\"]\n", "g.toml");
        FAIL() << "the grid was accepted";
    } catch (const GridError& error) {
        const std::string all = error.what();
        for (const char* expected : {"g.toml:1:1: unknown key \"colour\"", "g.toml:2:6: dx = \"dz\": no parameter is called \"dz\"",
                                     "g.toml:3:6: dy = \"dy\": a parameter cannot take its own values",
                                     "g.toml:4:6: nx = \"xcrit\": nx is a whole number and xcrit is not",
                                     "g.toml:5:12: vld_dppc = \"vlo_dppc\": the ties go round in a circle",
                                     "g.toml:6:12: vlo_dppc = \"vld_dppc\": the ties go round in a circle",
                                     "g.toml:9:7: zip: xcrit has 2, xchol has 1 values; zipped parameters need lists of equal length."}) {
            EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
        }
        EXPECT_EQ(error.Problems().size(), 7u) << all;
    }
}

}  // namespace

namespace {

// [plot] names parameters that vary, each role its own, and sizes within their limits; every
// problem is listed with the grid's others, saying what is allowed.
TEST(ScanGridTest, PlotTableProblemsAreListedWithWhatIsAllowed) {
    const std::string grid = "dx = [3, 5]\ndy = \"dx\"\nxcrit = [0.3, 0.32, 0.34, 0.36, 0.4]\n";
    struct Case {
        std::string plot;
        std::string expected;
    };
    const Case cases[] = {
        {"facet = \"dz\"\n", "g.toml:5:9: [plot] facet = \"dz\": no parameter is called \"dz\"; choose one that varies: dx, dy, xcrit."},
        {"colour = \"nx\"\n", "[plot] colour = \"nx\": nx does not vary in this grid; choose one that varies: dx, dy, xcrit."},
        {"facet = 3\n", "[plot] facet must be the name of a parameter, not the whole number 3; choose one that varies"},
        {"facet = \"dx\"\ncolour = \"dx\"\n", "g.toml:6:10: [plot] colour = \"dx\": facet shows dx already; facet, colour and line "
                                              "each need a parameter of their own."},
        {"facet = \"dx\"\nline = \"dy\"\n", "[plot] line = \"dy\": facet shows dx already (dy varies together with dx)"},
        {"line = \"xcrit\"\nfacet = \"dx\"\n", "[plot] line = \"xcrit\": xcrit has 5 values, and the plots have 4 line styles; "
                                                "give line a parameter of at most 4 values, or show this one by facet or colour."},
        {"width_mm = 20\n", "[plot] width_mm must be a number from 40 to 1000 millimetres, not the whole number 20."},
        {"width_mm = \"wide\"\n", "[plot] width_mm must be a number from 40 to 1000 millimetres, not the text \"wide\"."},
        {"dpi = 72.5\n", "[plot] dpi must be a whole number from 50 to 1200 dots per inch, not the number 72.5."},
        {"dpi = 5000\n", "[plot] dpi must be a whole number from 50 to 1200"},
        {"height_mm = 30\n", "[plot] height_mm must be a number from 40 to 1000 millimetres, not the whole number 30."},
        {"height_mm = true\n", "g.toml:5:13: [plot] height_mm must be a number from 40 to 1000 millimetres, not true."},
        {"columns = 0\n", "[plot] columns must be a whole number from 1 to 4 (each column at least 40 mm wide at width_mm = "
                          "180), not the whole number 0."},
        {"columns = 5\n", "[plot] columns must be a whole number from 1 to 4 (each column at least 40 mm wide at"},
        {"columns = 2.5\n", "[plot] columns must be a whole number from 1 to 4"},
        {"columns = 3\nwidth_mm = 100\n", "g.toml:5:11: [plot] columns must be a whole number from 1 to 2 (each column at "
                                           "least 40 mm wide at width_mm = 100), not the whole number 3."},
        {"legend = false\n", "g.toml:5:1: unknown key \"legend\" in [plot]; [plot] knows facet, colour, line, columns, "
                             "width_mm, height_mm and dpi."},
    };
    // Each case must give exactly one problem, so no single bad key may also bring a second
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        try {
            ParseScanGrid(grid + "[plot]\n" + c.plot, "g.toml");
            FAIL() << "the grid was accepted";
        } catch (const GridError& error) {
            ASSERT_EQ(error.Problems().size(), 1u) << error.what();
            EXPECT_NE(error.Problems()[0].find(c.expected), std::string::npos) << error.what();
        }
    }
    // Returns the joined problems, or an empty string when the grid is accepted, so a search in it
    // fails if nothing was refused.
    const auto problems = [](const std::string& text) {
        try {
            ParseScanGrid(text, "g.toml");
        } catch (const GridError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_NE(problems("plot = 3\n").find("plot must be a table, [plot]"), std::string::npos);
    EXPECT_NE(problems("mode = \"picture\"\nnx = 100\nny = 100\nxchol = [0.2, 0.3]\n[plot]\ncolour = \"xchol\"\n")
                  .find("xchol is the plots' x axis in picture mode"), std::string::npos);
    EXPECT_NE(problems("nx = 100\n[plot]\nfacet = \"nx\"\n").find("none varies in this grid, so leave it out"), std::string::npos);

    const ScanGrid chosen = ParseScanGrid(grid + "[plot]\nfacet = \"xcrit\"\ncolour = \"dy\"\nwidth_mm = 88.5\ndpi = 150\n", "g.toml");
    EXPECT_EQ(chosen.plot.facet, ParameterIndex(ParameterField::Xcrit));
    EXPECT_EQ(chosen.plot.colour, ParameterIndex(ParameterField::Dy));
    EXPECT_EQ(chosen.plot.line, std::nullopt);
    EXPECT_EQ(chosen.plot.widthMm, 88.5);
    EXPECT_EQ(chosen.plot.dpi, 150);
    EXPECT_EQ(chosen.plot.columns, std::nullopt);
    EXPECT_EQ(chosen.plot.heightMm, std::nullopt);
    EXPECT_EQ(chosen.SetCount(), 10) << "[plot] changes no set";
    // The columns the width allows, given before or after it.
    const ScanGrid sized = ParseScanGrid(grid + "[plot]\ncolumns = 5\nwidth_mm = 200\nheight_mm = 120.5\n", "g.toml");
    EXPECT_EQ(sized.plot.columns, 5u);
    EXPECT_EQ(sized.plot.heightMm, 120.5);
}

}  // namespace
