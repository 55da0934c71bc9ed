#pragma once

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

// One curve with its band (low and high around y; NaN where a point has no band).
struct PlotCurve {
    QString label;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> low;
    std::vector<double> high;
    // Line width and opacity relative to a plain curve (1): how strongly it is drawn.
    double weight = 1.0;
    // The colour of the curve in the plot's sequence of colours; -1: its place among the curves.
    int colour = -1;
    // Drawn thin in the style's faded colour behind the others, without a legend entry.
    bool faded = false;
    // In the legend: the part of the label the curve shares with others, written once above
    // them, and its own part, its entry; no heading: the entry is the whole label.
    QString legendHeading;
    QString legendOwn;
};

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

// How a plot is drawn: colours, fonts and room around the axes, in pixels. The defaults are
// the scans' plots: black on white.
struct PlotStyle {
    QColor background = Qt::white;
    QColor text = Qt::black;
    QColor grid = QColor(225, 225, 225);
    QColor faded = QColor(200, 200, 200);
    // The curves' colours in order; empty: the plots' own sequence (for a white background).
    std::vector<QColor> curveColours;
    QString fontFamily;  // empty: the painter's
    int fontPixelSize = 13;
    int titlePixelSize = 16;
    double leftMargin = 80;
    double topMargin = 40;
    double bottomMargin = 60;
    double legendWidth = 260;
    double legendGap = 20;
    bool showLegend = true;          // false: the legend's room stays empty (plots side by side align)
    bool legendNewestFirst = false;  // the legend lists the last curve first
    QString legendMore = QStringLiteral("and %1 more");  // entries with no room; %1: how many
};

// The colour of curve `index` in a style.
QColor CurveColour(const PlotStyle& style, std::size_t index);
// The pen of a curve of that colour drawn with that weight.
QPen CurvePen(const QColor& colour, double weight);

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
