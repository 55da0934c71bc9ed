#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace plot {

// The shapes of a curve with its interval, in whatever place `toPixel(x, y)` gives a value.

// The line through the points, broken where y is not finite.
template <typename ToPixel>
QPainterPath CurvePath(const std::vector<double>& x, const std::vector<double>& y, ToPixel toPixel) {
    QPainterPath path;
    bool drawing = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isfinite(y[i])) {
            drawing = false;
            continue;
        }
        const QPointF point = toPixel(x[i], y[i]);
        drawing ? path.lineTo(point) : path.moveTo(point);
        drawing = true;
    }
    return path;
}

// The runs [first, end) of points that all have an interval (low and high finite).
inline std::vector<std::pair<std::size_t, std::size_t>> BandRuns(const std::vector<double>& low,
                                                                 const std::vector<double>& high, std::size_t count) {
    const auto banded = [&](std::size_t k) {
        return k < low.size() && k < high.size() && std::isfinite(low[k]) && std::isfinite(high[k]);
    };
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < count;) {
        if (!banded(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < count && banded(end)) ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    return runs;
}

// The band of a run: along the highs, back along the lows.
template <typename ToPixel>
QPolygonF BandPolygon(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& high,
                      std::pair<std::size_t, std::size_t> run, ToPixel toPixel) {
    QPolygonF band;
    for (std::size_t k = run.first; k < run.second; ++k) band << toPixel(x[k], high[k]);
    for (std::size_t k = run.second; k-- > run.first;) band << toPixel(x[k], low[k]);
    return band;
}

}  // namespace plot
