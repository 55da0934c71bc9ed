#pragma once

#include "plot/PlotCurve.h"
#include "plot/PlotStyle.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cmath>
#include <limits>
#include <vector>

class QPainter;

namespace plot {

// Curves of y against x on shared axes, with a legend of their labels.
struct CurvePlot {
    QString title;
    QString xLabel;
    QString yLabel;
    std::vector<PlotCurve> curves;
    // The axes reach at least these values (NaN: as far as the data).
    double xMin = std::numeric_limits<double>::quiet_NaN();
    double xMax = std::numeric_limits<double>::quiet_NaN();
};

// Where a plot's data lands in an area: the frame of the axes and the ranges it shows. The
// frame's left margin is the style's, or wider where the widest tick label of the y axis needs
// it beside the axis title.
struct PlotMapping {
    QRectF frame;
    double xLow = 0.0;
    double xHigh = 1.0;
    double yLow = 0.0;
    double yHigh = 1.0;
    QPointF ToPixel(double x, double y) const {
        return {frame.left() + (x - xLow) / (xHigh - xLow) * frame.width(),
                frame.bottom() - (y - yLow) / (yHigh - yLow) * frame.height()};
    }
};
PlotMapping MapCurvePlot(const CurvePlot& plot, const QRectF& area, const PlotStyle& style = {});

// Draws the plot into `area` of any painter (an image, an SVG file, a printer, a widget). Text
// needs a QGuiApplication.
void PaintCurvePlot(QPainter& painter, const CurvePlot& plot, const QRectF& area, const PlotStyle& style = {});

// Plots stacked one above the other, each in an equal share of the height, as an SVG document
// or an image of the given size.
QByteArray RenderStackedPlotsSvg(const std::vector<CurvePlot>& plots, QSize size, const PlotStyle& style,
                                 const QString& title);
QImage RenderStackedPlotsImage(const std::vector<CurvePlot>& plots, QSize size, const PlotStyle& style);
// The area of plot `index` of `count` stacked in `area`.
QRectF StackedPlotArea(const QRectF& area, std::size_t index, std::size_t count);

}  // namespace plot
