/*
 * Maps curve data to pixels and paints whole plots. MapCurvePlot finds the axis ranges from the
 * data and the plot's xMin and xMax, and it reserves a left margin wide enough for the y tick
 * labels. PaintCurvePlot uses that mapping to draw the title, grid, ticks, frame and axis titles.
 * It then draws the curves, faded ones first, then bands, then the rest, and finally the legend in
 * the style's right band. The stacked renderers divide a target's height evenly and paint each
 * plot into its share, into an SVG byte array or an RGB32 image.
 */
#include "plot/CurvePlot.h"

#include "plot/AxisTicks.h"
#include "plot/CurveLegend.h"
#include "plot/CurveShapes.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

namespace {

// Same colour rule as the legend: the curve's own colour index when set, else its position among
// the plot's curves.
QColor ColourOf(const PlotStyle& style, const PlotCurve& curve, std::size_t position) {
    return CurveColour(style, curve.colour >= 0 ? static_cast<std::size_t>(curve.colour) : position);
}

// Room left of the frame: the axis title's line, then the tick labels right-aligned against
// the frame.
constexpr double kTitleGap = 6.0;
constexpr double kTickGap = 8.0;

// Walks the same ticks as the y-axis loop in PaintCurvePlot: same step and same bounds. The margin
// therefore fits the widest label that is actually drawn.
double WidestYTick(double low, double high, const PlotStyle& style) {
    const QFontMetricsF metrics(PlotFont(style));
    const double step = TickStep(low, high);
    double widest = 0.0;
    // Starts at the first multiple of step not below low; the tolerance of 1e-9 steps keeps a top
    // tick that rounding would lose. Example: 0.1 to 0.9 gives step 0.2 and ticks 0.2, 0.4, 0.6
    // and 0.8.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) {
        widest = std::max(widest, metrics.horizontalAdvance(TickText(t, step)));
    }
    return widest;
}

void PaintBands(QPainter& painter, const PlotMapping& m, const PlotCurve& c, const QColor& colour) {
    QColor fill = colour;
    // Runs are filled at 18% opacity of the curve's colour.
    fill.setAlphaF(0.18);
    const auto toPixel = [&](double x, double y) { return m.ToPixel(x, y); };
    // Each run of points that all have a band is one polygon; a lone one is a bar.
    for (const auto& run : BandRuns(c.low, c.high, c.x.size())) {
        // A run of one point has no width to fill, so it becomes a solid 1.5-pixel vertical bar
        // from low to high.
        if (run.second - run.first == 1) {
            painter.setPen(QPen(colour, 1.5));
            painter.drawLine(toPixel(c.x[run.first], c.low[run.first]), toPixel(c.x[run.first], c.high[run.first]));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(BandPolygon(c.x, c.low, c.high, run, toPixel));
        }
    }
}

void PaintLine(QPainter& painter, const PlotMapping& m, const PlotCurve& c, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(CurvePath(c.x, c.y, [&](double x, double y) { return m.ToPixel(x, y); }));
    // A lone finite point makes no visible path, so it is marked with a dot whose radius grows
    // with the pen: a width of 1 gives 3.5.
    if (c.x.size() == 1 && std::isfinite(c.y[0])) {
        painter.setBrush(pen.color());
        painter.drawEllipse(m.ToPixel(c.x[0], c.y[0]), 2.0 + 1.5 * pen.widthF(), 2.0 + 1.5 * pen.widthF());
    }
}

}  // namespace

PlotMapping MapCurvePlot(const CurvePlot& plot, const QRectF& area, const PlotStyle& style) {
    // Ranges start empty (low at +infinity, high at -infinity). Include skips values that are not
    // finite, including the NaN defaults of xMin and xMax.
    AxisRange xr, yr;
    xr.Include(plot.xMin);
    xr.Include(plot.xMax);
    for (const PlotCurve& c : plot.curves) {
        // y is read at every index of x, so each curve needs at least as many y values as x
        // values; low and high are read only where they are long enough.
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            xr.Include(c.x[i]);
            yr.Include(c.y[i]);
            if (i < c.low.size()) yr.Include(c.low[i]);
            if (i < c.high.size()) yr.Include(c.high[i]);
        }
    }
    // Settle turns an empty range into 0 to 1, pads a single value, and adds 2% on each side: data
    // from 0 to 100 becomes -2 to 102.
    xr.Settle();
    yr.Settle();
    PlotMapping m;
    // The left margin is the style's, or the rotated y-title line plus gap, widest tick label and
    // gap, whichever is wider.
    const double left =
        std::max(style.leftMargin, LineHeight(style) + kTitleGap + WidestYTick(yr.low, yr.high, style) + kTickGap);
    // Width and height are kept at least 1 pixel, so a tiny area still yields a usable frame.
    m.frame = QRectF(area.left() + left, area.top() + style.topMargin,
                     std::max(1.0, area.width() - left - style.legendWidth - style.legendGap),
                     std::max(1.0, area.height() - style.topMargin - style.bottomMargin));
    m.xLow = xr.low;
    m.xHigh = xr.high;
    m.yLow = yr.low;
    m.yHigh = yr.high;
    return m;
}

void PaintCurvePlot(QPainter& painter, const CurvePlot& plot, const QRectF& area, const PlotStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, style.background);
    // The font the margins were measured with.
    const QFont font = PlotFont(style);
    painter.setFont(font);
    const double line = LineHeight(style);  // the height of a line of text

    // Computed once so that ticks, grid and curves share one mapping.
    const PlotMapping m = MapCurvePlot(plot, area, style);
    const QRectF& frame = m.frame;

    // Title, axes, ticks and grid.
    QFont titleFont = font;
    titleFont.setPixelSize(style.titlePixelSize);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(style.text);
    // The title is centred over the area less the legend band, starting a fifth of the top margin
    // down.
    painter.drawText(QRectF(area.left(), area.top() + style.topMargin * 0.2, area.width() - style.legendWidth,
                            style.titlePixelSize + 12),
                     Qt::AlignCenter, plot.title);
    painter.setFont(font);
    const double xStep = TickStep(m.xLow, m.xHigh), yStep = TickStep(m.yLow, m.yHigh);
    // Each x tick draws a full-height grid line, then its label in an 80-pixel box centred under
    // it.
    for (double t = std::ceil(m.xLow / xStep) * xStep; t <= m.xHigh + xStep * 1e-9; t += xStep) {
        const double x = m.ToPixel(t, 0).x();
        painter.setPen(QPen(style.grid, 1));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(style.text);
        painter.drawText(QRectF(x - 40, frame.bottom() + 6, 80, line), Qt::AlignHCenter | Qt::AlignTop, TickText(t, xStep));
    }
    for (double t = std::ceil(m.yLow / yStep) * yStep; t <= m.yHigh + yStep * 1e-9; t += yStep) {
        const double y = m.ToPixel(0, t).y();
        painter.setPen(QPen(style.grid, 1));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(style.text);
        // Y labels are right-aligned between the rotated title's line and the frame, inside the
        // margin MapCurvePlot reserved for them.
        const double tickLeft = area.left() + line + kTitleGap;
        painter.drawText(QRectF(tickLeft, y - line / 2, frame.left() - kTickGap - tickLeft, line),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(t, yStep));
    }
    painter.setPen(QPen(style.text, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    // The x-axis title sits below the tick labels: 6 pixels, a line, then 4 more below the frame.
    painter.drawText(QRectF(frame.left(), frame.bottom() + 6 + line + 4, frame.width(), line + 6), Qt::AlignCenter, plot.xLabel);
    painter.save();
    // Rotated -90° about a point one line in from the area's left, at the frame's vertical middle,
    // so the y title reads upward and is centred on the frame.
    painter.translate(area.left() + line, frame.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.height() / 2, -line / 2 - 3, frame.height(), line + 6), Qt::AlignCenter, plot.yLabel);
    painter.restore();

    // Faded curves at the back, then bands, so that no band hides a curve, then the curves.
    painter.save();
    // Clipped to the frame so nothing drawn for the curves reaches the margins.
    painter.setClipRect(frame);
    for (const PlotCurve& c : plot.curves) {
        if (c.faded) PaintLine(painter, m, c, QPen(style.faded, 1.0));
    }
    for (std::size_t n = 0; n < plot.curves.size(); ++n) {
        if (!plot.curves[n].faded) PaintBands(painter, m, plot.curves[n], ColourOf(style, plot.curves[n], n));
    }
    for (std::size_t n = 0; n < plot.curves.size(); ++n) {
        const PlotCurve& c = plot.curves[n];
        // Uses the same position n as the legend, so a curve and its entry share a colour.
        if (!c.faded) PaintLine(painter, m, c, CurvePen(ColourOf(style, c, n), c.weight));
    }
    painter.restore();

    // Legend, in the band at the right, each label whole.
    if (style.legendWidth > 0 && style.showLegend) {
        // The band starts at the frame's top and runs to the area's bottom, 4 pixels narrower than
        // legendWidth; entries that fall below it are counted, not drawn.
        const QRectF band(area.right() - style.legendWidth, frame.top(), style.legendWidth - 4,
                          area.bottom() - frame.top());
        // Laid out again on every paint, from the curves, the band and the style alone.
        PaintLegend(painter, LayOutLegend(plot.curves, band, style), style);
    }
    painter.restore();
}

}  // namespace plot

namespace plot {

QRectF StackedPlotArea(const QRectF& area, std::size_t index, std::size_t count) {
    // A count of 0 is treated as 1. Example: height 600, count 3 and index 2 give top + 400 with
    // height 200; an index at or past count gives a rectangle below the area.
    const double height = area.height() / static_cast<double>(std::max<std::size_t>(count, 1));
    return QRectF(area.left(), area.top() + height * static_cast<double>(index), area.width(), height);
}

namespace {

void PaintStacked(QPainter& painter, const std::vector<CurvePlot>& plots, const QRectF& area, const PlotStyle& style) {
    // The whole area is filled first; each plot then fills its own share again.
    painter.fillRect(area, style.background);
    for (std::size_t i = 0; i < plots.size(); ++i) PaintCurvePlot(painter, plots[i], StackedPlotArea(area, i, plots.size()), style);
}

}  // namespace

QByteArray RenderStackedPlotsSvg(const std::vector<CurvePlot>& plots, QSize size, const PlotStyle& style,
                                 const QString& title) {
    QByteArray bytes;
    // The buffer writes into bytes; the generator's device must be set before a painter is opened
    // on it.
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box equals the size, so one SVG unit is one layout pixel.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(title);
    QPainter painter(&generator);
    PaintStacked(painter, plots, QRectF(QPointF(0, 0), size), style);
    // Ending the painter finishes the SVG document in the buffer before bytes is returned.
    painter.end();
    return bytes;
}

QImage RenderStackedPlotsImage(const std::vector<CurvePlot>& plots, QSize size, const PlotStyle& style) {
    QImage image(size, QImage::Format_RGB32);
    // Filled first because a new QImage's pixels are not initialised.
    image.fill(style.background);
    QPainter painter(&image);
    PaintStacked(painter, plots, QRectF(QPointF(0, 0), size), style);
    painter.end();
    return image;
}

}  // namespace plot
