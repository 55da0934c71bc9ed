#pragma once

#include "plot/Figure.h"

#include <QByteArray>
#include <QImage>

namespace plot {

inline constexpr double kDefaultFigureWidthMm = 180.0;  // a journal's full page width
inline constexpr int kDefaultFigureDpi = 300;
// The most pixels of a figure's image (256 MB): a larger one is drawn at a lower dpi.
inline constexpr double kMostFigurePixels = 64e6;
// The smallest text of a figure, in points at its declared size.
inline constexpr double kSmallestFigureTextPt = 7.0;

// The figure `widthMm` wide, its height chosen from its panels and legends: one panel fills the
// width; more stand in columns at least 85 mm wide. Every text is at least kSmallestFigureTextPt
// at that size; legends and caption wrap, and nothing is cut. Text needs a QGuiApplication.
QByteArray RenderFigureSvg(const Figure& figure, double widthMm);  // declares its size in mm
QImage RenderFigureImage(const Figure& figure, double widthMm, int dpi);  // records the dpi it has
double FigureHeightMm(const Figure& figure, double widthMm);

}  // namespace plot
