#pragma once

#include "plot/Figure.h"
#include "plot/FigurePage.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <optional>

namespace plot {

inline constexpr int kDefaultFigureDpi = 300;
// The most pixels of a figure's image (256 MB): a larger one is drawn at a lower dpi.
inline constexpr double kMostFigurePixels = 64e6;
// The smallest text of a figure, in points at its declared size.
inline constexpr double kSmallestFigureTextPt = 7.0;

// The size asked of a figure.
struct FigureSize {
    double widthMm = kDefaultFigureWidthMm;
    // The figure's height: the panels' frames share what the texts leave of it. None: as high
    // as the panels need, and within kPageHeightMm where they can be.
    std::optional<double> heightMm;
    // The columns of panels (at most one per panel). None: the rule below chooses.
    std::optional<std::size_t> columns;
};

// The figure at the asked size. Every text is at least kSmallestFigureTextPt at that size;
// legends and caption wrap, and nothing is cut. Frames are 0.55 (one column) or 0.68 (more) as
// high as wide, and no flatter than 0.4. Without `columns`, one panel fills the width and more
// stand in columns 85 mm wide; when they would not fit the page (heightMm, or kPageHeightMm),
// the fewest more columns that fit it (at most MostFigureColumns), else the columns whose frames
// are flattened least to fit it. With `heightMm` the frames fill that height (and it chooses the
// columns whose frames come nearest their usual shape); a figure whose frames cannot fit at their
// flattest is taller than asked. Text needs a QGuiApplication.
QByteArray RenderFigureSvg(const Figure& figure, const FigureSize& size);  // declares its size in mm
QImage RenderFigureImage(const Figure& figure, const FigureSize& size, int dpi);  // records the dpi it has
double FigureHeightMm(const Figure& figure, const FigureSize& size);

}  // namespace plot
