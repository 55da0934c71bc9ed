#include "scan/ScanStatistics.h"
#include "scan/ScanTables.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Two-sided 95 % quantiles of Student's t, from printed tables.
constexpr double kT3 = 3.182446305284263;  // 3 degrees of freedom
constexpr double kT1 = 12.70620473617471;  // 1 degree of freedom

TEST(ScanStatisticsTest, SummaryOfASampleMatchesTheTextbookFormulas) {
    const std::vector<double> values = {12.5, 14.0, 9.5, 16.0};
    const double mean = (12.5 + 14.0 + 9.5 + 16.0) / 4;
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double sd = std::sqrt(squares / 3);
    const double se = sd / 2;

    const SampleSummary s = Summarize(values);
    EXPECT_EQ(s.n, 4);
    EXPECT_DOUBLE_EQ(s.mean, 13.0);
    EXPECT_NEAR(s.sd, sd, 1e-12);
    EXPECT_NEAR(s.se, se, 1e-12);
    EXPECT_NEAR(s.ciLow, mean - kT3 * se, 1e-9);
    EXPECT_NEAR(s.ciHigh, mean + kT3 * se, 1e-9);

    const SampleSummary two = Summarize({1.0, 2.0});
    EXPECT_NEAR(two.ciHigh - two.mean, kT1 * 0.5, 1e-9);
}

TEST(ScanStatisticsTest, WhatOneOrNoValueCannotGiveIsNaN) {
    const SampleSummary one = Summarize({7.0});
    EXPECT_EQ(one.n, 1);
    EXPECT_EQ(one.mean, 7.0);
    EXPECT_TRUE(std::isnan(one.sd) && std::isnan(one.se) && std::isnan(one.ciLow) && std::isnan(one.ciHigh));
    const SampleSummary none = Summarize({});
    EXPECT_EQ(none.n, 0);
    EXPECT_TRUE(std::isnan(none.mean));
}

TEST(ScanStatisticsTest, FirstCrossingInterpolatesBetweenTheCompositionsAroundIt) {
    const std::vector<double> xc = {0.10, 0.11, 0.12, 0.13};
    struct Case {
        std::vector<double> y;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {{10, 40, 60, 90}, 0.11 + (50.0 - 40) * (0.12 - 0.11) / (60 - 40)},
        {{10, 50, 60, 90}, 0.11},           // reached exactly
        {{55, 60, 70, 90}, 0.10},           // already at the first composition
        {{10, 60, 40, 90}, 0.10 + (50.0 - 10) * 0.01 / 50},  // the first crossing counts
        {{10, 20, 30, 49.9}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto crossing = FirstCrossing(xc, c.y, 50.0);
        ASSERT_EQ(crossing.has_value(), c.expected.has_value());
        if (crossing) {
            EXPECT_NEAR(*crossing, *c.expected, 1e-15);
        }
    }
}

// Three replicates (units 0 to 2 with pcg64) of one set; mXLo given for the first three
// compositions, then 80 (45 for the third replicate, which never reaches 50 %).
class ThreeReplicates : public scan::UnitRowSource {
public:
    bool Finished(std::int64_t) const override { return true; }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        static const double lo[3][3] = {{0, 40, 60}, {0, 50, 70}, {0, 20, 45}};
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            UnitRow r;
            r.replicate = static_cast<int>(unit) + 1;
            r.result.Xc = k * 0.01;
            r.result.mXLo = k < 3 ? lo[unit][k] : unit == 2 ? 45 : 80;
            r.result.AveMolVol = k == 0 ? 1.25 : k == 1 ? 1.1 : 1.0;
            row(r);
        }
    }
};

TEST(ScanStatisticsTest, SummaryCsvHoldsEachCompositionAndTheSetsFiftyPercentPoint) {
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 100\nreplicates = 3\ngenerator = \"pcg64\"\nseed = 1\n", "grid.toml");
    std::string runs, summaryCsv;
    scan::TableWriter writer(grid, [&](const std::string& t) { runs += t; }, [&](const std::string& t) { summaryCsv += t; });
    const std::optional<scan::SetSummary> summary = writer.WriteSet(1, ThreeReplicates());
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->compositions.size(), 51u);
    EXPECT_DOUBLE_EQ(summary->compositions[1].values[0].mean, (40.0 + 50 + 20) / 3);
    EXPECT_EQ(summary->compositions[2].values[1].sd, 0.0);
    // Replicate 1 crosses at 0.015, replicate 2 at 0.01; replicate 3 never does.
    EXPECT_EQ(summary->halfLo.n, 2);
    EXPECT_DOUBLE_EQ(summary->halfLo.mean, (0.015 + 0.01) / 2);
    // The same as summarizing the values held in memory.
    EXPECT_EQ(summary->compositions[1].values[0].sd, Summarize({40, 50, 20}).sd);

    EXPECT_EQ(SplitLines(runs).size(), 1u + 3 * 51);
    const std::vector<std::string> lines = SplitLines(summaryCsv);
    ASSERT_EQ(lines.size(), 1u + 51);
    EXPECT_EQ(lines[0].substr(0, 86),
              "set,nx,ny,dx,dy,xcrit,xchol,vld_dppc,vlo_dppc,vld_chol,vlo_chol,Xc,mXLo_n,mXLo_mean,mX");
    EXPECT_EQ(lines[2].rfind("1,100,100,5,5,0.35,0.12,1.223,1.2,0.63,0.66,0.01,3,36.66666666666666", 0), 0u) << lines[2];
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 29) << line;
    // The first composition has no spread: sd, se and the interval are zero, not missing.
    EXPECT_NE(lines[1].find(",0.66,0,3,0,0,0,0,0,3,1.25,0,0,1.25,1.25,2,0.0125,"), std::string::npos) << lines[1];
}

}  // namespace
