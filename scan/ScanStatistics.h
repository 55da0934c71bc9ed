#pragma once

#include <optional>
#include <vector>

namespace scan {

// Statistics of a sample; a value that the sample cannot give (the standard deviation of one
// value, say) is NaN and is written as an empty field.
struct SampleSummary {
    int n = 0;
    double mean = 0.0;
    double sd = 0.0;      // sample standard deviation (n - 1)
    double se = 0.0;      // standard error of the mean
    double ciLow = 0.0;   // 95 % confidence interval of the mean, Student t with n - 1 degrees
    double ciHigh = 0.0;
};

SampleSummary Summarize(const std::vector<double>& values);

// The first composition at which the curve reaches `level` (linear interpolation between the
// composition before and the one that reaches it; the first composition itself when it already
// does); nothing when it never does.
std::optional<double> FirstCrossing(const std::vector<double>& xc, const std::vector<double>& y, double level);

}  // namespace scan
