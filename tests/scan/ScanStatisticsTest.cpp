/*
 * Tests the sample summary (count, mean, sample standard deviation, standard error and a Student-t
 * 95 % interval), the linear interpolation of the first crossing of a level, and the TableWriter
 * that turns replicate rows into run and summary CSV text. Hand-built UnitRowSource classes feed
 * fixed rows for every composition of each replicate. The tests then check both the returned
 * SetSummary and the text sent to the writer's two callbacks: runs first, summary second. Expected
 * values are worked out beside each check, so each number can be traced.
 */
#include "format/PrintfFormat.h"
#include "scan/ScanStatistics.h"
#include "scan/ScanTables.h"
#include "tests/support/TestFiles.h"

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
    // 52 / 4 = 13; the deviations -0.5, 1, -3.5 and 3 square to 22.5 in all.
    const double mean = (12.5 + 14.0 + 9.5 + 16.0) / 4;
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    // Divides by n - 1 = 3: 22.5 / 3 = 7.5, so sd is about 2.7386; se divides it by sqrt(4) = 2.
    const double sd = std::sqrt(squares / 3);
    const double se = sd / 2;

    const SampleSummary s = Summarize(values);
    EXPECT_EQ(s.n, 4);
    EXPECT_DOUBLE_EQ(s.mean, 13.0);
    EXPECT_NEAR(s.sd, sd, 1e-12);
    EXPECT_NEAR(s.se, se, 1e-12);
    // With four values the interval uses 3 degrees of freedom, so its half-width is kT3 times se.
    EXPECT_NEAR(s.ciLow, mean - kT3 * se, 1e-9);
    EXPECT_NEAR(s.ciHigh, mean + kT3 * se, 1e-9);

    // 1 and 2 give mean 1.5, sd sqrt(0.5) and se sqrt(0.5) / sqrt(2) = 0.5, with 1 degree of
    // freedom.
    const SampleSummary two = Summarize({1.0, 2.0});
    EXPECT_NEAR(two.ciHigh - two.mean, kT1 * 0.5, 1e-9);
}

// One value fixes a mean but leaves n - 1 = 0 for the spread, so everything past the mean is NaN;
// no values leave even the mean NaN.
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
        // The level is 50 on the percentage scale of the y values; tolerance 1e-15 means the
        // interpolation must be the same expression, not merely close.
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
        // Indexed by unit, then by the first three compositions.
        static const double lo[3][3] = {{0, 40, 60}, {0, 50, 70}, {0, 20, 45}};
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            UnitRow r;
            // Replicates are numbered from 1 while units start at 0.
            r.replicate = static_cast<int>(unit) + 1;
            r.result.Xc = k * 0.01;
            // From the fourth composition on, replicates 1 and 2 stay at 80 and replicate 3 at 45,
            // so only the first three compositions decide where 50 is crossed.
            r.result.mXLo = k < 3 ? lo[unit][k] : unit == 2 ? 45 : 80;
            // Every replicate has the same volume at each composition, so that column has no
            // spread anywhere.
            r.result.AveMolVol = k == 0 ? 1.25 : k == 1 ? 1.1 : 1.0;
            row(r);
        }
    }
};

TEST(ScanStatisticsTest, SummaryCsvHoldsEachCompositionAndTheSetsFiftyPercentPoint) {
    // Three replicates make the writer expect units 0 to 2 from the row source.
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 100\nreplicates = 3\ngenerator = \"pcg64\"\nseed = 1\n", "grid.toml");
    std::string runs, summaryCsv;
    scan::TableWriter writer(grid, [&](const std::string& t) { runs += t; }, [&](const std::string& t) { summaryCsv += t; });
    const std::optional<scan::SetSummary> summary = writer.WriteSet(1, ThreeReplicates());
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->compositions.size(), 51u);
    // At 0.01 the replicates give 40, 50 and 20: mean 110 / 3, about 36.667.
    EXPECT_DOUBLE_EQ(summary->compositions[1].values[0].mean, (40.0 + 50 + 20) / 3);
    // At the third composition all three replicates give the same row values, so this summarized
    // value has zero spread rather than NaN.
    EXPECT_EQ(summary->compositions[2].values[1].sd, 0.0);
    // Replicate 1 crosses at 0.015, replicate 2 at 0.01; replicate 3 never does.
    EXPECT_EQ(summary->halfLo.n, 2);
    // Replicate 1 goes from 40 at 0.01 to 60 at 0.02, crossing at 0.015; replicate 2 is at 50 at
    // 0.01. Their mean is 0.0125, with n = 2 because replicate 3 drops out.
    EXPECT_DOUBLE_EQ(summary->halfLo.mean, (0.015 + 0.01) / 2);
    // The same as summarizing the values held in memory.
    EXPECT_EQ(summary->compositions[1].values[0].sd, Summarize({40, 50, 20}).sd);

    // One header plus one line per replicate per composition: 1 + 3 * 51 = 154.
    EXPECT_EQ(SplitLines(runs).size(), 1u + 3 * 51);
    const std::vector<std::string> lines = SplitLines(summaryCsv);
    // One header plus one line per composition; replicates are folded into the summary columns.
    ASSERT_EQ(lines.size(), 1u + 51);
    EXPECT_EQ(lines[0].substr(0, 86),
              "set,nx,ny,dx,dy,xcrit,xchol,vld_dppc,vlo_dppc,vld_chol,vlo_chol,Xc,mXLo_n,mXLo_mean,mX");
    // lines[2] is the composition at Xc 0.01: set, grid parameters, Xc, then mXLo's count 3 and
    // mean 110 / 3.
    EXPECT_EQ(lines[2].rfind("1,100,100,5,5,0.35,0.12,1.223,1.2,0.63,0.66,0.01,3,36.66666666666666", 0), 0u) << lines[2];
    // Every line, header included, has 30 fields.
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 29) << line;
    // The first composition has no spread: sd, se and the interval are zero, not missing.
    EXPECT_NE(lines[1].find(",0.66,0,3,0,0,0,0,0,3,1.25,0,0,1.25,1.25,2,0.0125,"), std::string::npos) << lines[1];
}

// Builds a DomainStats with one domain whenever there are Lo points. The size is widened to 64
// bits before squaring so that large grids cannot overflow 32-bit arithmetic.
DomainStats Domains(std::int32_t loPoints, std::int32_t largest, bool spans) {
    DomainStats d;
    d.loPoints = loPoints;
    d.domains = loPoints > 0 ? 1 : 0;
    d.largest = largest;
    d.sizeSquares = static_cast<std::int64_t>(largest) * largest;
    d.spansY = spans;
    return d;
}

// Four replicates (units 0 to 3 with pcg64) of one set with their domains: the first three
// compositions as given, the rest as the third; `spanning` false takes every span away.
class FourReplicatesWithDomains : public scan::UnitRowSource {
public:
    // spanning false makes every row report no span along y, for the never-reached case.
    explicit FourReplicatesWithDomains(bool spanning) : m_Spanning(spanning) {}
    bool Finished(std::int64_t) const override { return true; }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        // Spanning in 0, 1, then 3 of the 4 replicates.
        const DomainStats domains[4][3] = {{Domains(0, 0, false), Domains(100, 50, false), Domains(200, 100, true)},
                                           {Domains(0, 0, false), Domains(100, 50, true), Domains(200, 100, true)},
                                           {Domains(0, 0, false), Domains(100, 50, false), Domains(200, 100, true)},
                                           {Domains(0, 0, false), Domains(100, 50, false), Domains(200, 150, false)}};
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            UnitRow r;
            r.replicate = static_cast<int>(unit) + 1;
            r.result.Xc = k * 0.01;
            // mXLo grows by 30 per composition and is the same in every replicate.
            r.result.mXLo = k * 30.0;
            r.result.AveMolVol = 1.0;
            // Compositions past the third reuse the third column of the table.
            r.domains = domains[unit][std::min(k, 2)];
            if (!m_Spanning) r.domains->spansY = false;
            row(r);
        }
    }

private:
    bool m_Spanning;
};

// On spans_y the shares are 0 / 4, 1 / 4 and 3 / 4 at 0, 0.01 and 0.02. One half lies halfway from
// 0.25 to 0.75, so the crossing is 0.01 + 0.25 * 0.01 / 0.5 = 0.015.
TEST(ScanStatisticsTest, DomainColumnsAndTheCompositionWhereHalfTheReplicatesSpan) {
    const ScanGrid grid =
        ParseScanGrid("nx = 100\nny = 50\ndomains = true\nreplicates = 4\ngenerator = \"pcg64\"\nseed = 1\n", "grid.toml");
    std::string runs, summaryCsv;
    TableWriter writer(grid, [&](const std::string& t) { runs += t; }, [&](const std::string& t) { summaryCsv += t; });
    const std::optional<SetSummary> summary = writer.WriteSet(1, FourReplicatesWithDomains(true));
    ASSERT_TRUE(summary.has_value());
    // Half of the replicates is reached a third of the way from 0.01 (a quarter) to 0.02
    // (three quarters).
    EXPECT_DOUBLE_EQ(summary->spanningHalf, 0.01 + 0.01 / 2);
    const std::size_t meanSize = SummarizedValueIndex(grid, "mean_size");
    const std::size_t largest = SummarizedValueIndex(grid, "largest");
    const std::size_t share = SummarizedValueIndex(grid, "largest_share");
    // No replicate has Lo points at the first composition, so no replicate adds to mean_size
    // there.
    EXPECT_EQ(summary->compositions[0].values[meanSize].n, 0) << "mean_size only over replicates with Lo points";
    EXPECT_EQ(summary->compositions[1].values[meanSize].n, 4);
    // Largest domains 100, 100, 100 and 150 average 112.5.
    EXPECT_DOUBLE_EQ(summary->compositions[2].values[largest].mean, (100.0 * 3 + 150) / 4);
    // The share is the largest domain as a percentage of the 100 x 50 = 5000 points: 100 * 112.5 /
    // 5000 = 2.25.
    EXPECT_DOUBLE_EQ(summary->compositions[2].values[share].mean, 100.0 * ((100.0 * 3 + 150) / 4) / 5000);

    const std::vector<std::string> runLines = SplitLines(runs);
    // 1 + 4 * 51 = 205 lines.
    ASSERT_EQ(runLines.size(), 1u + 4 * 51);
    EXPECT_TRUE(runLines[0].ends_with(",AveMolVol,lo_points,domains,largest,mean_size,spans_x,spans_y,spans_either,"
                                      "spans_both,clusters_per_site,mean_size_finite")) << runLines[0];
    // No Lo points: no mean size, written as NaN so that the column stays numeric.
    EXPECT_TRUE(runLines[1].ends_with(",0,0,0,NaN,0,0,0,0,0,NaN")) << runLines[1];
    // One domain spanning along y on 100 x 50: 1 / 5000 domains per point, none finite.
    EXPECT_TRUE(runLines[3].ends_with(",200,1,100,50,0,1,1,0,2e-04,NaN")) << runLines[3];

    const std::vector<std::string> lines = SplitLines(summaryCsv);
    ASSERT_EQ(lines.size(), 1u + 51);
    EXPECT_NE(lines[0].find(",Xc50_ci95_high,lo_points_n,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(",largest_share_ci95_high,spans_either_n,"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(",mean_size_finite_ci95_high,Xp50,Xp50_ci95_low,Xp50_ci95_high")) << lines[0];
    // A resample of the four replicates that draws the fourth, which never spans, three times or
    // four (5 % of them) stays below one half: the upper bound is not reached.
    const std::string xp50 = "," + FormatShortest(summary->spanningHalf) + "," +
                             FormatShortest(summary->spanningHalfLow) + ",NaN";
    EXPECT_LT(summary->spanningHalfLow, summary->spanningHalf);
    EXPECT_GE(summary->spanningHalfLow, 0.0);
    // Each composition row repeats the same set-level Xp50 columns, and all rows keep the header's
    // field count.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EXPECT_TRUE(lines[k].ends_with(xp50)) << lines[k];
        EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), ','), std::count(lines[0].begin(), lines[0].end(), ','));
    }

    // Never reached: NaN, on every row of the set.
    std::string none;
    // The run text is discarded; only the summary is kept.
    TableWriter unspanned(grid, [](const std::string&) {}, [&](const std::string& t) { none += t; });
    // Without any span the share stays 0 at every composition, so one half is never crossed.
    EXPECT_TRUE(std::isnan(unspanned.WriteSet(1, FourReplicatesWithDomains(false))->spanningHalf));
    EXPECT_TRUE(SplitLines(none)[1].ends_with(",NaN,NaN,NaN")) << SplitLines(none)[1];
}

// Checks that yes/no columns are summarized as shares of the four replicates, with Wilson
// intervals in place of t intervals.
TEST(ScanStatisticsTest, SpanningColumnsAreSharesWithWilsonIntervals) {
    const ScanGrid grid =
        ParseScanGrid("nx = 100\nny = 50\ndomains = true\nreplicates = 4\ngenerator = \"pcg64\"\nseed = 1\n", "grid.toml");
    TableWriter writer(grid, [](const std::string&) {}, [](const std::string&) {});
    const std::optional<SetSummary> summary = writer.WriteSet(1, FourReplicatesWithDomains(true));
    ASSERT_TRUE(summary.has_value());
    struct Case {
        const char* column;
        std::size_t composition;
        int spanning;  // of the 4 replicates
    };
    // spans_x is never set, so neither it nor spans_both ever counts; spans_either therefore
    // follows spans_y, which is 1 of 4 at 0.01 and 3 of 4 at 0.02.
    for (const Case& c : {Case{"spans_x", 2, 0}, Case{"spans_y", 1, 1}, Case{"spans_y", 2, 3}, Case{"spans_either", 0, 0},
                          Case{"spans_either", 2, 3}, Case{"spans_both", 2, 0}}) {
        SCOPED_TRACE(std::string(c.column) + " at " + std::to_string(c.composition));
        const SampleSummary& s = summary->compositions[c.composition].values[SummarizedValueIndex(grid, c.column)];
        const ShareInterval wilson = WilsonInterval(c.spanning, 4);
        // Exact equality holds because k / 4 is exact in binary.
        EXPECT_EQ(s.mean, c.spanning / 4.0);
        EXPECT_EQ(s.ciLow, wilson.low);
        EXPECT_EQ(s.ciHigh, wilson.high);
        // Even 0 of 4 has an upper Wilson bound above 0, so the interval keeps a width.
        EXPECT_LT(s.ciLow, s.ciHigh) << "never collapsed to a point";
    }
}

}  // namespace
