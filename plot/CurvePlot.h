#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace plot {

// One curve with its band (low and high around y; NaN where a point has no band).
struct PlotCurve {
    QString label;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> low;
    std::vector<double> high;
};

// Curves of y against x on shared axes, with a legend of their labels.
struct CurvePlot {
    QString title;
    QString xLabel;
    QString yLabel;
    std::vector<PlotCurve> curves;
};

// Draws the plot into `area` of any painter (an image, an SVG file, a printer, a widget). Text
// needs a QGuiApplication.
void PaintCurvePlot(QPainter& painter, const CurvePlot& plot, const QRectF& area);

inline constexpr int kPlotWidth = 1100;
inline constexpr int kPlotHeight = 650;

// The plot as an SVG document and as an image, kPlotWidth by kPlotHeight.
QByteArray RenderCurvePlotSvg(const CurvePlot& plot);
QImage RenderCurvePlotImage(const CurvePlot& plot);

}  // namespace plot
