/*
 * Provides the sample statistics behind the tables. Compensated sums feed a two-pass mean and
 * standard deviation with a Student t interval. The Wilson interval covers 0/1 shares, and linear
 * interpolation finds where a curve first reaches a level. TwoPassSummary needs First on every
 * value, then StartSecond, then Second on the same values in the same order, before Result.
 */
#include "scan/ScanStatistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace scan {

namespace {

// The two-sided 95 % quantile of the standard normal distribution.
constexpr double kZ95 = 1.959963984540054;

}  // namespace

void CompensatedSum::Add(double value) {
    const double sum = m_Sum + value;
    // The bits the smaller operand loses go to m_Lost. Example: with m_Sum 1e16 and value 1, sum
    // stays 1e16, and (1e16 - 1e16) + 1 = 1 is kept in m_Lost.
    m_Lost += std::fabs(m_Sum) >= std::fabs(value) ? (m_Sum - sum) + value : (value - sum) + m_Sum;
    m_Sum = sum;
}

double MeanOfRange(double sum, std::int64_t n, double lowest, double highest) {
    // Equal bounds give the value back exactly; otherwise clamping keeps rounding drift inside the
    // seen range.
    if (lowest == highest) return lowest;
    return std::clamp(sum / static_cast<double>(n), lowest, highest);
}

void TwoPassSummary::First(double value) {
    // The first value sets both bounds, since there is nothing yet to compare with.
    m_Lowest = m_N == 0 ? value : std::min(m_Lowest, value);
    m_Highest = m_N == 0 ? value : std::max(m_Highest, value);
    m_Sum.Add(value);
    ++m_N;
}

// The mean is fixed here for every Second call; with no values it is 0.
void TwoPassSummary::StartSecond() { m_Mean = m_N > 0 ? MeanOfRange(m_Sum.Value(), m_N, m_Lowest, m_Highest) : 0.0; }

SampleSummary TwoPassSummary::Result() const {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    SampleSummary s;
    s.n = static_cast<int>(m_N);
    // An empty sample gives NaN for every statistic but n.
    if (s.n == 0) return {0, kNone, kNone, kNone, kNone, kNone};
    s.mean = m_Mean;
    if (s.n == 1) {
        s.sd = s.se = s.ciLow = s.ciHigh = kNone;
        return s;
    }
    // All-equal values give exact zeros instead of whatever small squares rounding leaves.
    if (m_Lowest == m_Highest) {
        s.sd = s.se = 0.0;
        s.ciLow = s.ciHigh = s.mean;
        return s;
    }
    // Dividing by n - 1 gives the sample deviation; n is at least 2 here.
    s.sd = std::sqrt(m_Squares.Value() / (s.n - 1));
    s.se = s.sd / std::sqrt(static_cast<double>(s.n));
    const boost::math::students_t distribution(s.n - 1);
    // The upper 2.5 % tail quantile is the two-sided 95 % t value; with n = 2 (1 degree of
    // freedom) it is about 12.71.
    const double t = boost::math::quantile(boost::math::complement(distribution, 0.025));
    s.ciLow = s.mean - t * s.se;
    s.ciHigh = s.mean + t * s.se;
    return s;
}

SampleSummary Summarize(const std::vector<double>& values) {
    TwoPassSummary summary;
    for (double v : values) summary.First(v);
    summary.StartSecond();
    for (double v : values) summary.Second(v);
    return summary.Result();
}

ShareInterval WilsonInterval(std::int64_t successes, std::int64_t n) {
    // With no trials there is no share, so both bounds are NaN.
    if (n <= 0) return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const double trials = static_cast<double>(n);
    const double share = static_cast<double>(successes) / trials;
    const double z2 = kZ95 * kZ95;
    const double scale = 1.0 + z2 / trials;
    const double centre = (share + z2 / (2.0 * trials)) / scale;
    const double half = kZ95 / scale * std::sqrt(share * (1.0 - share) / trials + z2 / (4.0 * trials * trials));
    // At no or every success the bound on that side is the share itself, exactly.
    return {successes == 0 ? 0.0 : std::max(0.0, centre - half), successes == n ? 1.0 : std::min(1.0, centre + half)};
}

std::optional<double> FirstCrossing(const std::vector<double>& xc, const std::vector<double>& y, double level) {
    for (std::size_t k = 0; k < y.size(); ++k) {
        // The negated test also skips NaN points.
        if (!(y[k] >= level)) continue;
        // A curve already at the level at its first point crosses there, with nothing to
        // interpolate.
        if (k == 0) return xc[0];
        const double x0 = xc[k - 1], x1 = xc[k], y0 = y[k - 1], y1 = y[k];
        // Example: xc 0.4 and 0.5 with y 30 and 70 at level 50 give 0.4 + 20 * 0.1 / 40 = 0.45.
        return x0 + (level - y0) * (x1 - x0) / (y1 - y0);
    }
    return std::nullopt;
}

}  // namespace scan
