#include "scan/ScanStatistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <limits>

namespace scan {

SampleSummary Summarize(const std::vector<double>& values) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    SampleSummary s;
    s.n = static_cast<int>(values.size());
    if (s.n == 0) return {0, kNone, kNone, kNone, kNone, kNone};
    double sum = 0.0;
    for (double v : values) sum += v;
    s.mean = sum / s.n;
    if (s.n == 1) {
        s.sd = s.se = s.ciLow = s.ciHigh = kNone;
        return s;
    }
    double squares = 0.0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    s.sd = std::sqrt(squares / (s.n - 1));
    s.se = s.sd / std::sqrt(static_cast<double>(s.n));
    const boost::math::students_t distribution(s.n - 1);
    const double t = boost::math::quantile(boost::math::complement(distribution, 0.025));
    s.ciLow = s.mean - t * s.se;
    s.ciHigh = s.mean + t * s.se;
    return s;
}

std::optional<double> FirstCrossing(const std::vector<double>& xc, const std::vector<double>& y, double level) {
    for (std::size_t k = 0; k < y.size(); ++k) {
        if (!(y[k] >= level)) continue;
        if (k == 0) return xc[0];
        const double x0 = xc[k - 1], x1 = xc[k], y0 = y[k - 1], y1 = y[k];
        return x0 + (level - y0) * (x1 - x0) / (y1 - y0);
    }
    return std::nullopt;
}

}  // namespace scan
