#pragma once

#include "plot/FigurePage.h"

#include <cstddef>
#include <optional>

namespace scan {

// A grid's [plot] table: which parameter the plots show by panel, by colour and by line style
// (indices of kParameters; what is left out the plots' rule chooses), and the figures' size
// (what is left out, the plots' layout chooses: as high as the panels need, within a page).
struct PlotSettings {
    std::optional<std::size_t> facet;
    std::optional<std::size_t> colour;
    std::optional<std::size_t> line;
    std::optional<std::size_t> columns;
    double widthMm = plot::kDefaultFigureWidthMm;
    std::optional<double> heightMm;
    int dpi = 300;
};

inline constexpr double kMinPlotWidthMm = 40.0;
inline constexpr double kMaxPlotWidthMm = 1000.0;
inline constexpr double kMinPlotHeightMm = 40.0;
inline constexpr double kMaxPlotHeightMm = 1000.0;
inline constexpr int kMinPlotDpi = 50;
inline constexpr int kMaxPlotDpi = 1200;
// The line styles (markers in picture mode) the plots have: `line` names a parameter of at
// most this many values.
inline constexpr std::size_t kPlotLineStyles = 4;

}  // namespace scan
