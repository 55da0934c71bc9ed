#pragma once

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

// The values an axis shows.
struct AxisRange {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Include(double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A range that can be drawn: not empty, not a single value, with a little room so that
    // points on its ends stay whole.
    void Settle() {
        if (low > high) low = 0.0, high = 1.0;
        if (low == high) {
            const double pad = low == 0.0 ? 1.0 : std::fabs(low) * 0.05;
            low -= pad;
            high += pad;
        }
        const double room = (high - low) * 0.02;
        low -= room;
        high += room;
    }
};

// Tick step of 1, 2 or 5 times a power of ten giving about `ticks` ticks, never more than
// twice as many.
inline double TickStep(double low, double high, double ticks = 6.0) {
    const double raw = (high - low) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    return 10.0 * power;
}

// A tick's value with as many decimals as its step needs.
inline QString TickText(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return QString::number(std::fabs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}

}  // namespace plot
