#include "scan/ScanStatistics.h"
#include "scan/ScanTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace scan;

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

RunResult Composition(double xc, double lo, double volume) {
    RunResult r;
    r.Xc = xc;
    r.mXLo = lo;
    r.AveMolVol = volume;
    return r;
}

TEST(ScanStatisticsTest, SummaryCsvHoldsEachCompositionAndTheSetsFiftyPercentPoint) {
    const ScanGrid grid = ParseScanGrid("mode = \"sweep\"\nnx = 100\nny = 100\n", "grid.toml");
    SetResults set;
    set.set = 1;
    set.replicateNumbers = {1, 2, 3};
    set.replicates = {{Composition(0.0, 0, 1.25), Composition(0.01, 40, 1.1), Composition(0.02, 60, 1.0)},
                      {Composition(0.0, 0, 1.25), Composition(0.01, 50, 1.1), Composition(0.02, 70, 1.0)},
                      {Composition(0.0, 0, 1.25), Composition(0.01, 20, 1.1), Composition(0.02, 45, 1.0)}};
    const SetSummary summary = SummarizeSet(grid, set);
    EXPECT_FALSE(summary.spanningHalf.has_value()) << "no domains counted";
    ASSERT_EQ(summary.compositions.size(), 3u);
    EXPECT_DOUBLE_EQ(summary.compositions[1].mXLo.mean, (40.0 + 50 + 20) / 3);
    EXPECT_EQ(summary.compositions[2].aveMolVol.sd, 0.0);
    // Replicate 1 crosses at 0.015, replicate 2 at 0.01; replicate 3 never does.
    EXPECT_EQ(summary.halfLo.n, 2);
    EXPECT_DOUBLE_EQ(summary.halfLo.mean, (0.015 + 0.01) / 2);

    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        const std::string text = FormatSummaryCsv(grid, {summary});
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            out.push_back(text.substr(start, end - start));
        }
        return out;
    }();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 86),
              "set,nx,ny,dx,dy,xcrit,xchol,vld_dppc,vlo_dppc,vld_chol,vlo_chol,Xc,mXLo_n,mXLo_mean,mX");
    EXPECT_EQ(lines[2].rfind("1,100,100,5,5,0.35,0.12,1.223,1.2,0.63,0.66,0.01,3,36.66666666666666", 0), 0u) << lines[2];
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 29) << line;
    // The first composition has no spread: sd, se and the interval are zero, not missing.
    EXPECT_NE(lines[1].find(",0.66,0,3,0,0,0,0,0,3,1.25,0,0,1.25,1.25,2,0.0125,"), std::string::npos) << lines[1];
}

DomainStats Domains(std::int32_t loPoints, std::int32_t largest, bool spans) {
    DomainStats d;
    d.loPoints = loPoints;
    d.domains = loPoints > 0 ? 1 : 0;
    d.largest = largest;
    d.sizeSquares = static_cast<std::int64_t>(largest) * largest;
    d.spansY = spans;
    return d;
}

TEST(ScanStatisticsTest, DomainColumnsAndTheCompositionWhereHalfTheReplicatesSpan) {
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 50\ndomains = true\n", "grid.toml");
    SetResults set;
    set.set = 1;
    set.replicateNumbers = {1, 2, 3, 4};
    for (int r = 0; r < 4; ++r) {
        set.replicates.push_back({Composition(0.0, 0, 1.2), Composition(0.01, 30, 1.1), Composition(0.02, 60, 1.0)});
    }
    // Spanning in 0, 1, then 3 of the 4 replicates: half of them is reached a third of the way
    // from 0.01 (a quarter) to 0.02 (three quarters).
    set.domains = {{Domains(0, 0, false), Domains(100, 50, false), Domains(200, 100, true)},
                   {Domains(0, 0, false), Domains(100, 50, true), Domains(200, 100, true)},
                   {Domains(0, 0, false), Domains(100, 50, false), Domains(200, 100, true)},
                   {Domains(0, 0, false), Domains(100, 50, false), Domains(200, 150, false)}};
    const SetSummary summary = SummarizeSet(grid, set);
    ASSERT_TRUE(summary.spanningHalf.has_value());
    EXPECT_DOUBLE_EQ(*summary.spanningHalf, 0.01 + 0.01 / 2);
    const CompositionSummary& first = summary.compositions[0];
    EXPECT_EQ(first.domains[3].n, 0) << "mean_size only over replicates with Lo points";
    EXPECT_DOUBLE_EQ(summary.compositions[2].domains[2].mean, (100.0 * 3 + 150) / 4) << "largest";
    EXPECT_DOUBLE_EQ(summary.compositions[2].largestShare.mean, 100.0 * ((100.0 * 3 + 150) / 4) / 5000);

    const std::string text = FormatSummaryCsv(grid, {summary});
    const std::string header = text.substr(0, text.find('\n'));
    EXPECT_NE(header.find(",Xc50_ci95_high,lo_points_n,"), std::string::npos) << header;
    EXPECT_EQ(header.substr(header.size() - 29), ",largest_share_ci95_high,Xp50");
    EXPECT_EQ(text.substr(text.size() - 7), ",0.015\n");
}

}  // namespace
