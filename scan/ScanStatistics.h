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

// The same statistics from a sample seen twice in the same order, so that no sample is held in
// memory: first every value (for the mean), then every value again (for the deviations). The
// result is exactly that of Summarize over the values in that order.
class TwoPassSummary {
public:
    void First(double value) {
        m_Sum += value;
        ++m_N;
    }
    void StartSecond() { m_Mean = m_N > 0 ? m_Sum / m_N : 0.0; }
    void Second(double value) { m_Squares += (value - m_Mean) * (value - m_Mean); }
    SampleSummary Result() const;

private:
    std::int64_t m_N = 0;
    double m_Sum = 0.0;
    double m_Mean = 0.0;
    double m_Squares = 0.0;
};

SampleSummary Summarize(const std::vector<double>& values);

// The first composition at which the curve reaches `level` (linear interpolation between the
// composition before and the one that reaches it; the first composition itself when it already
// does); nothing when it never does.
std::optional<double> FirstCrossing(const std::vector<double>& xc, const std::vector<double>& y, double level);

}  // namespace scan
