#include "plot/CurvePlot.h"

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

constexpr int kLegendWidth = 260;
constexpr int kMaxLegendEntries = 24;

struct Range {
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

// Tick step of 1, 2 or 5 times a power of ten giving five to ten ticks.
double TickStep(const Range& range) {
    const double raw = (range.high - range.low) / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    return 10.0 * power;
}

// Colours far apart for neighbouring curves: the hue turns by the golden angle.
QColor CurveColor(std::size_t index) {
    static const QColor kFirst[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                                    QColor(214, 39, 40),  QColor(148, 103, 189), QColor(140, 86, 75),
                                    QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                    QColor(23, 190, 207)};
    if (index < std::size(kFirst)) return kFirst[index];
    return QColor::fromHsvF(std::fmod(static_cast<double>(index) * 0.381966, 1.0), 0.75, 0.8);
}

QString TickText(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return QString::number(std::fabs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}

}  // namespace

void PaintCurvePlot(QPainter& painter, const CurvePlot& plot, const QRectF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    Range xr, yr;
    for (const PlotCurve& c : plot.curves) {
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            xr.Include(c.x[i]);
            yr.Include(c.y[i]);
            if (i < c.low.size()) yr.Include(c.low[i]);
            if (i < c.high.size()) yr.Include(c.high[i]);
        }
    }
    xr.Settle();
    yr.Settle();
    const QRectF frame(area.left() + 80, area.top() + 40, area.width() - 80 - kLegendWidth - 20, area.height() - 40 - 60);
    auto px = [&](double x) { return frame.left() + (x - xr.low) / (xr.high - xr.low) * frame.width(); };
    auto py = [&](double y) { return frame.bottom() - (y - yr.low) / (yr.high - yr.low) * frame.height(); };

    // Title, axes, ticks and grid.
    QFont titleFont = font;
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top() + 8, area.width() - kLegendWidth, 28), Qt::AlignCenter, plot.title);
    painter.setFont(font);
    const double xStep = TickStep(xr), yStep = TickStep(yr);
    for (double t = std::ceil(xr.low / xStep) * xStep; t <= xr.high + xStep * 1e-9; t += xStep) {
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(px(t), frame.top()), QPointF(px(t), frame.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(px(t) - 40, frame.bottom() + 6, 80, 18), Qt::AlignHCenter | Qt::AlignTop, TickText(t, xStep));
    }
    for (double t = std::ceil(yr.low / yStep) * yStep; t <= yr.high + yStep * 1e-9; t += yStep) {
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(frame.left(), py(t)), QPointF(frame.right(), py(t)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(frame.left() - 78, py(t) - 9, 72, 18), Qt::AlignRight | Qt::AlignVCenter, TickText(t, yStep));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.drawText(QRectF(frame.left(), frame.bottom() + 28, frame.width(), 24), Qt::AlignCenter, plot.xLabel);
    painter.save();
    painter.translate(area.left() + 18, frame.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.height() / 2, -12, frame.height(), 24), Qt::AlignCenter, plot.yLabel);
    painter.restore();

    // Bands first, so that no band hides a curve.
    painter.save();
    painter.setClipRect(frame);
    for (std::size_t n = 0; n < plot.curves.size(); ++n) {
        const PlotCurve& c = plot.curves[n];
        QColor fill = CurveColor(n);
        fill.setAlphaF(0.18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // Each run of points that all have a band is one polygon.
        for (std::size_t i = 0; i < c.x.size();) {
            auto banded = [&](std::size_t k) {
                return k < c.low.size() && k < c.high.size() && std::isfinite(c.low[k]) && std::isfinite(c.high[k]);
            };
            if (!banded(i)) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < c.x.size() && banded(end)) ++end;
            if (end - i == 1) {
                painter.setPen(QPen(CurveColor(n), 1.5));
                painter.drawLine(QPointF(px(c.x[i]), py(c.low[i])), QPointF(px(c.x[i]), py(c.high[i])));
                painter.setPen(Qt::NoPen);
            } else {
                QPolygonF band;
                for (std::size_t k = i; k < end; ++k) band << QPointF(px(c.x[k]), py(c.high[k]));
                for (std::size_t k = end; k-- > i;) band << QPointF(px(c.x[k]), py(c.low[k]));
                painter.drawPolygon(band);
            }
            i = end;
        }
    }
    for (std::size_t n = 0; n < plot.curves.size(); ++n) {
        const PlotCurve& c = plot.curves[n];
        painter.setPen(QPen(CurveColor(n), 1.6));
        painter.setBrush(CurveColor(n));
        QPainterPath path;
        bool drawing = false;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            if (!std::isfinite(c.y[i])) {
                drawing = false;
                continue;
            }
            const QPointF point(px(c.x[i]), py(c.y[i]));
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (c.x.size() == 1 && std::isfinite(c.y[0])) {
            painter.setBrush(CurveColor(n));
            painter.drawEllipse(QPointF(px(c.x[0]), py(c.y[0])), 3.5, 3.5);
        }
    }
    painter.restore();

    // Legend.
    const double legendLeft = area.right() - kLegendWidth;
    double y = frame.top();
    const std::size_t shown = std::min<std::size_t>(plot.curves.size(), kMaxLegendEntries);
    for (std::size_t n = 0; n < shown; ++n) {
        painter.setPen(QPen(CurveColor(n), 3));
        painter.drawLine(QPointF(legendLeft, y + 9), QPointF(legendLeft + 22, y + 9));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legendLeft + 28, y, kLegendWidth - 32, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(plot.curves[n].label, Qt::ElideRight, kLegendWidth - 32));
        y += 20;
    }
    if (shown < plot.curves.size()) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legendLeft, y, kLegendWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QString("and %1 more").arg(plot.curves.size() - shown));
    }
    painter.restore();
}

QByteArray RenderCurvePlotSvg(const CurvePlot& plot) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kPlotWidth, kPlotHeight));
    generator.setViewBox(QRect(0, 0, kPlotWidth, kPlotHeight));
    generator.setTitle(plot.title);
    QPainter painter(&generator);
    PaintCurvePlot(painter, plot, QRectF(0, 0, kPlotWidth, kPlotHeight));
    painter.end();
    return bytes;
}

QImage RenderCurvePlotImage(const CurvePlot& plot) {
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintCurvePlot(painter, plot, QRectF(0, 0, kPlotWidth, kPlotHeight));
    painter.end();
    return image;
}

}  // namespace plot
