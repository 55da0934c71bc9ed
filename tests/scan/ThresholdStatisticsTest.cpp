#include "scan/ScanStatistics.h"
#include "scan/ThresholdBootstrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace scan;

TEST(ThresholdStatisticsTest, WilsonIntervalsOfShares) {
    struct Case {
        std::int64_t successes, n;
        double low, high;  // from the closed form, to four places
    };
    const Case cases[] = {
        {0, 100, 0.0, 0.0370}, {100, 100, 0.9630, 1.0}, {50, 100, 0.4038, 0.5962},
        {1, 10, 0.0179, 0.4042}, {0, 1, 0.0, 0.7935}, {3, 3, 0.4385, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.n));
        const ShareInterval interval = WilsonInterval(c.successes, c.n);
        EXPECT_NEAR(interval.low, c.low, 5e-5);
        EXPECT_NEAR(interval.high, c.high, 5e-5);
    }
    // None and all give the share itself as the bound on that side, exactly.
    EXPECT_EQ(WilsonInterval(0, 400).low, 0.0);
    EXPECT_EQ(WilsonInterval(400, 400).high, 1.0);
    EXPECT_TRUE(std::isnan(WilsonInterval(0, 0).low));
}

TEST(ThresholdStatisticsTest, EqualValuesGiveThatValueNoSpreadAndAnIntervalOfItAlone) {
    for (double value : {0.1, 1.0 / 3, 2.675, 0.6427777777777778, -7e-300}) {
        for (int n : {2, 3, 400, 100'000}) {
            SCOPED_TRACE(std::to_string(value) + " x " + std::to_string(n));
            const SampleSummary s = Summarize(std::vector<double>(static_cast<std::size_t>(n), value));
            EXPECT_EQ(s.mean, value);
            EXPECT_EQ(s.sd, 0.0);
            EXPECT_EQ(s.se, 0.0);
            EXPECT_EQ(s.ciLow, value);
            EXPECT_EQ(s.ciHigh, value);
        }
    }
}

TEST(ThresholdStatisticsTest, SumsKeepWhatPlainAdditionLoses) {
    // A plain sum of these gives 0: the 1 is lost against 1e20.
    EXPECT_EQ(Summarize({1e20, 1.0, -1e20}).mean, 1.0 / 3);
    // A million values of 0.1 and one of 1: the plain sum drifts in the tenth place.
    std::vector<double> values(1'000'000, 0.1);
    values.push_back(1.0);
    const double exact = (1'000'000 * 0.1L + 1.0L) / 1'000'001.0L;
    EXPECT_NEAR(Summarize(values).mean, static_cast<double>(exact), 1e-16);
}

// Replicates whose spanning threshold lies at `at[r]`: flagged from the first composition at or
// above it.
ReplicateFlags Steps(const std::vector<double>& xc, const std::vector<double>& at) {
    ReplicateFlags flags(xc.size());
    for (double threshold : at) {
        flags.AddReplicate();
        for (std::size_t k = 0; k < xc.size(); ++k) {
            if (xc[k] >= threshold) flags.Set(k);
        }
    }
    return flags;
}

std::vector<double> Compositions(std::size_t count, double step) {
    std::vector<double> xc;
    for (std::size_t k = 0; k < count; ++k) xc.push_back(static_cast<double>(k) * step);
    return xc;
}

// Thresholds spread evenly over [from, to]: the n quantiles of a uniform distribution.
std::vector<double> Spread(std::size_t n, double from, double to) {
    std::vector<double> at;
    for (std::size_t r = 0; r < n; ++r) at.push_back(from + (to - from) * (static_cast<double>(r) + 0.5) / static_cast<double>(n));
    return at;
}

TEST(ThresholdStatisticsTest, BootstrapIntervalsOfTheSpanningThresholdNarrowWithMoreReplicates) {
    const std::vector<double> xc = Compositions(101, 0.01);
    const ReplicateFlags few = Steps(xc, Spread(20, 0.3, 0.7));
    const ReplicateFlags many = Steps(xc, Spread(320, 0.3, 0.7));
    const double estimate = *FirstCrossing(xc, few.Shares(), 0.5);
    const BootstrapInterval wide = BootstrapShareCrossing(few, xc, 0.5, 1);
    const BootstrapInterval narrow = BootstrapShareCrossing(many, xc, 0.5, 1);
    EXPECT_LE(wide.low, estimate);
    EXPECT_GE(wide.high, estimate);
    EXPECT_GT(wide.low, 0.3);
    EXPECT_LT(wide.high, 0.7);
    // The interval of a mean narrows as one over the root of the replicates: 16 times as many,
    // a quarter as wide, within the grain of the compositions and the bootstrap's own scatter.
    EXPECT_LT(narrow.high - narrow.low, 0.5 * (wide.high - wide.low));
    EXPECT_GT(narrow.high - narrow.low, 0.0);
    // The draws depend on the set alone: the same set gives the same bytes.
    const BootstrapInterval again = BootstrapShareCrossing(few, xc, 0.5, 1);
    EXPECT_EQ(again.low, wide.low);
    EXPECT_EQ(again.high, wide.high);
}

TEST(ThresholdStatisticsTest, BootstrapOfEqualReplicatesIsTheValueItself) {
    const std::vector<double> xc = Compositions(51, 0.01);
    const ReplicateFlags same = Steps(xc, std::vector<double>(37, 0.305));
    const double estimate = *FirstCrossing(xc, same.Shares(), 0.5);
    for (std::int64_t set : {1, 2, 99}) {
        const BootstrapInterval interval = BootstrapShareCrossing(same, xc, 0.5, set);
        EXPECT_EQ(interval.low, estimate);
        EXPECT_EQ(interval.high, estimate);
        const BootstrapInterval mean = BootstrapMean(std::vector<double>(37, 0.30500000000000005), set);
        EXPECT_EQ(mean.low, 0.30500000000000005);
        EXPECT_EQ(mean.high, 0.30500000000000005);
    }
}

TEST(ThresholdStatisticsTest, BootstrapMeanLeavesOutReplicatesWithoutAValue) {
    const double none = std::nan("");
    std::vector<double> values = {0.2, none, 0.4, 0.3, none, 0.25, 0.35};
    const BootstrapInterval interval = BootstrapMean(values, 5);
    EXPECT_GE(interval.low, 0.2);
    EXPECT_LE(interval.high, 0.4);
    EXPECT_LT(interval.low, 0.3);
    EXPECT_GT(interval.high, 0.3);
    // No replicate has a value: no interval.
    const BootstrapInterval empty = BootstrapMean({none, none}, 5);
    EXPECT_TRUE(std::isnan(empty.low) && std::isnan(empty.high));
}

TEST(ThresholdStatisticsTest, AThresholdNotReachedHasNoInterval) {
    const std::vector<double> xc = Compositions(51, 0.01);
    // Half the replicates never span: the share stops at one half... one short of it.
    std::vector<double> at = Spread(9, 0.1, 0.2);
    at.resize(19, 9.0);
    const ReplicateFlags flags = Steps(xc, at);
    ASSERT_FALSE(FirstCrossing(xc, flags.Shares(), 0.5).has_value());
    const BootstrapInterval interval = BootstrapShareCrossing(flags, xc, 0.5, 1);
    EXPECT_TRUE(std::isnan(interval.low) && std::isnan(interval.high));
    // Ten of nineteen reach it: the estimate is there, but many resamples fall short, so the
    // upper bound is not reached either.
    at[9] = 0.15;
    const ReplicateFlags barely = Steps(xc, at);
    ASSERT_TRUE(FirstCrossing(xc, barely.Shares(), 0.5).has_value());
    const BootstrapInterval open = BootstrapShareCrossing(barely, xc, 0.5, 1);
    EXPECT_FALSE(std::isnan(open.low));
    EXPECT_TRUE(std::isnan(open.high));
}

}  // namespace
