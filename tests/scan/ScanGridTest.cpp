#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace scan;

TEST(ScanGridTest, DecimalRangesGiveTheValuesWrittenWithoutDrift) {
    const ScanGrid grid = ParseScanGrid("xcrit = { from = 0.30, to = 0.40, step = 0.01 }\n"
                                        "vld_dppc = { from = 1.3, to = 1.0, step = -0.1 }\n"
                                        "dx = { from = 3, to = 10, step = 3 }\n",
                                        "grid.toml");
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
        const SimulationParameters p = grid.Set(e.set);
        EXPECT_EQ(p.m_Nx, e.nx) << "set " << e.set;
        EXPECT_EQ(p.m_Dx, e.dx) << "set " << e.set;
        EXPECT_EQ(p.m_VLoChol, e.vloChol) << "set " << e.set;
        EXPECT_EQ(p.m_Ny, 2000) << "a parameter left out keeps its default";
        EXPECT_EQ(p.m_Xcrit, 0.35);
        EXPECT_EQ(p.m_bDisplayImage, 0);
    }
    EXPECT_EQ(grid.DescribeSet(8), "set 8 (nx = 200, dx = 3, vlo_chol = 0.7)");
}

TEST(ScanGridTest, UnitsAreSetsWithTheOriginalGeneratorAndReplicatesWithPcg64) {
    const ScanGrid original = ParseScanGrid("nx = [100, 200]\nreplicates = 3\n", "grid.toml");
    ASSERT_EQ(UnitCount(original), 2);
    EXPECT_EQ(UnitAt(original, 1).set, 2);
    EXPECT_EQ(UnitAt(original, 1).firstReplicate, 1);
    EXPECT_EQ(UnitAt(original, 1).replicateCount, 3);

    const ScanGrid pcg = ParseScanGrid("nx = [100, 200]\nreplicates = 3\ngenerator = \"pcg64\"\nseed = 5\n", "grid.toml");
    ASSERT_EQ(UnitCount(pcg), 6);
    EXPECT_EQ(UnitAt(pcg, 4).set, 2);
    EXPECT_EQ(UnitAt(pcg, 4).firstReplicate, 2);
    EXPECT_EQ(UnitAt(pcg, 4).replicateCount, 1);
    EXPECT_EQ(pcg.seed, 5u);

    const Shard second{2, 4};
    std::vector<std::int64_t> held;
    for (std::int64_t unit = 0; unit < 10; ++unit) {
        if (second.Holds(unit)) held.push_back(unit);
    }
    EXPECT_EQ(held, (std::vector<std::int64_t>{1, 5, 9}));
}

TEST(ScanGridTest, EveryProblemIsListedInTheOrderOfTheFile) {
    try {
        ParseScanGrid("colour = 1\nnx = 2.5\ndy = { from = 1, to = 2, step = 0 }\n", "g.toml");
        FAIL() << "the grid was accepted";
    } catch (const GridError& error) {
        ASSERT_EQ(error.Problems().size(), 3u) << error.what();
        EXPECT_EQ(error.Problems()[0].substr(0, 11), "g.toml:1:1:");
        EXPECT_EQ(error.Problems()[1].substr(0, 11), "g.toml:2:6:");
        EXPECT_EQ(error.Problems()[2].substr(0, 11), "g.toml:3:6:");
    }
}

}  // namespace
