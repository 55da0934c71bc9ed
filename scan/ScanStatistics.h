#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace scan {

// Statistics of a sample; a value that the sample cannot give (the standard deviation of one
// value, say) is NaN, and is written so.
struct SampleSummary {
    int n = 0;
    double mean = 0.0;
    double sd = 0.0;      // sample standard deviation (n - 1)
    double se = 0.0;      // standard error of the mean
    double ciLow = 0.0;   // 95 % confidence interval of the mean, Student t with n - 1 degrees
    double ciHigh = 0.0;
};

// A sum of many doubles that keeps the low bits each addition drops (Neumaier's compensated
// summation), so that a million values lose no more than a few.
class CompensatedSum {
public:
    void Add(double value);
    double Value() const { return m_Sum + m_Lost; }

private:
    double m_Sum = 0.0;
    double m_Lost = 0.0;
};

// The same statistics from a sample seen twice in the same order, so that no sample is held in
// memory: first every value (for the mean), then every value again (for the deviations). The
// result is exactly that of Summarize over the values in that order. Sums are compensated, and
// a sample whose values are all equal has that value as its mean, sd and se 0 and an interval
// of that value alone, bit for bit.
class TwoPassSummary {
public:
    void First(double value);
    void StartSecond();
    void Second(double value) { m_Squares.Add((value - m_Mean) * (value - m_Mean)); }
    SampleSummary Result() const;

private:
    std::int64_t m_N = 0;
    CompensatedSum m_Sum;
    double m_Lowest = 0.0, m_Highest = 0.0;
    double m_Mean = 0.0;
    CompensatedSum m_Squares;
};

// The mean of values whose lowest and highest are given: the lowest when all are equal (a sum
// of equal values divided by their count need not give the value back), else the sum over the
// count, kept between the two.
double MeanOfRange(double sum, std::int64_t n, double lowest, double highest);

// The Wilson score interval (95 %) of a share: `successes` of `n` trials. It stays inside
// [0, 1] and does not collapse at 0 or n successes (0 of 100 gives [0, 0.037]); NaN for n = 0.
struct ShareInterval {
    double low = 0.0;
    double high = 0.0;
};
ShareInterval WilsonInterval(std::int64_t successes, std::int64_t n);

SampleSummary Summarize(const std::vector<double>& values);

// The first composition at which the curve reaches `level` (linear interpolation between the
// composition before and the one that reaches it; the first composition itself when it already
// does); nothing when it never does.
std::optional<double> FirstCrossing(const std::vector<double>& xc, const std::vector<double>& y, double level);

}  // namespace scan
