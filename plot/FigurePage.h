#pragma once

// The page a figure is laid out for. Plain C++ (no Qt), so that what reads a figure's size
// can check it where the plots are not built.

#include <cstddef>

namespace plot {

inline constexpr double kDefaultFigureWidthMm = 180.0;  // a journal's full page width
inline constexpr double kPageHeightMm = 240.0;          // the height of a journal's page of text
// The narrowest column of panels (a panel with its tick labels).
inline constexpr double kNarrowestFigureColumnMm = 40.0;

// The most columns of panels a figure `widthMm` wide has room for.
constexpr std::size_t MostFigureColumns(double widthMm) {
    return widthMm < 2 * kNarrowestFigureColumnMm ? 1 : static_cast<std::size_t>(widthMm / kNarrowestFigureColumnMm);
}

}  // namespace plot
