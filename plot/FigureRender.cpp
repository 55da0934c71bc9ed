#include "plot/FigureRender.h"

#include "plot/AxisTicks.h"
#include "plot/CurvePlot.h"
#include "plot/CurveShapes.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

// The figure is laid out and painted in tenths of a millimetre: the SVG's unit at 254 dpi.
constexpr int kUnitsPerInch = 254;
constexpr double kUnitsPerMm = 10.0;
// Text sizes in those units: 25 is 7.1 pt, 29 is 8.2 pt, 33 is 9.4 pt.
constexpr int kTextSize = 25;
constexpr int kLabelSize = 29;
constexpr int kTitleSize = 33;
constexpr double kMargin = 30;
constexpr double kGap = 24;
constexpr double kMinColumnMm = 85;
constexpr double kLineWidth = 4;
constexpr double kSampleWidth = 70;  // a legend entry's line or marker
constexpr double kSampleGap = 12;    // between it and the entry's text
constexpr double kDodge = 7;         // between the points of neighbouring series at one x

QFont FontOf(int size, bool bold = false) {
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

constexpr int kWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

double TextHeight(const QFont& font, double width, const QString& text) {
    if (text.isEmpty()) return 0.0;
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), kWrapped, text).height();
}

struct PanelBox {
    QRectF title;
    QRectF frame;
    QRectF legend;  // under the frame's ticks: the curves the figure's key cannot name
};

// Where everything of a figure goes, and the axes its panels share.
struct FigureLayout {
    double width = 0;
    double height = 0;
    QRectF title;
    QRectF grid;  // the panels with their ticks
    QRectF xLabel;
    QRectF key;
    double keyColumn = 0;  // width of a column of the key
    double keyRow = 0;     // height of an entry of the key
    std::size_t keyRows = 0;
    QRectF caption;
    std::vector<PanelBox> panels;
    AxisRange x, y;
    double xStep = 1, yStep = 1;
    double legendEntryGap = 6;
};

double LegendHeight(const FigurePanel& panel, double width, double gap) {
    double height = 0;
    for (const FigureSeries& series : panel.series) {
        if (series.label.isEmpty()) continue;
        height += std::max<double>(kTextSize * 1.2, TextHeight(FontOf(kTextSize), width - kSampleWidth - kSampleGap, series.label)) + gap;
    }
    return height;
}

double KeyTextWidth(const FigureLayout& layout) { return layout.keyColumn - kSampleWidth - kSampleGap - 2 * kGap; }

// The widest of the ticks' texts of a range and step.
double WidestTick(const AxisRange& range, double step) {
    const QFontMetricsF metrics(FontOf(kTextSize));
    double widest = 0;
    for (double t = std::ceil(range.low / step) * step; t <= range.high + step * 1e-9; t += step) {
        widest = std::max(widest, metrics.horizontalAdvance(TickText(t, step)));
    }
    return widest;
}

// The ranges the panels share: all of their data.
void FitAxes(const Figure& figure, FigureLayout& layout) {
    for (const FigurePanel& panel : figure.panels) {
        for (const FigureSeries& s : panel.series) {
            for (std::size_t i = 0; i < s.x.size(); ++i) {
                layout.x.Include(s.x[i]);
                layout.y.Include(s.y[i]);
                if (i < s.low.size()) layout.y.Include(s.low[i]);
                if (i < s.high.size()) layout.y.Include(s.high[i]);
            }
        }
    }
    layout.x.Settle();
    layout.y.Settle();
    if (figure.points) {
        // Room for the outer points' markers, set apart as they are.
        const double room = (layout.x.high - layout.x.low) * 0.04;
        layout.x.low -= room;
        layout.x.high += room;
    }
}

// The key under the panels from `top`, in columns as wide as its widest entry, filled down
// first; returns where it ends.
double LayOutKey(const Figure& figure, FigureLayout& layout, double top) {
    if (figure.key.empty()) return top;
    const double inner = layout.width - 2 * kMargin;
    const QFontMetricsF metrics(FontOf(kTextSize));
    double widest = 0;
    for (const FigureSeries& entry : figure.key) widest = std::max(widest, metrics.horizontalAdvance(entry.label));
    layout.keyColumn = std::min(inner, kSampleWidth + kSampleGap + widest + 2 * kGap);
    const std::size_t columns = std::clamp<std::size_t>(static_cast<std::size_t>(inner / layout.keyColumn), 1, figure.key.size());
    layout.keyRows = (figure.key.size() + columns - 1) / columns;
    for (const FigureSeries& entry : figure.key) {
        layout.keyRow = std::max({layout.keyRow, kTextSize * 1.3, TextHeight(FontOf(kTextSize), KeyTextWidth(layout), entry.label)});
    }
    layout.key = QRectF(kMargin, top + kGap / 2, inner, static_cast<double>(layout.keyRows) * (layout.keyRow + 4));
    return layout.key.bottom();
}

FigureLayout LayOut(const Figure& figure, double widthMm) {
    FigureLayout layout;
    layout.width = widthMm * kUnitsPerMm;
    FitAxes(figure, layout);
    const std::size_t count = std::max<std::size_t>(figure.panels.size(), 1);
    const std::size_t columns =
        std::clamp<std::size_t>(static_cast<std::size_t>(widthMm / kMinColumnMm), 1, count);
    const std::size_t rows = (count + columns - 1) / columns;
    layout.yStep = TickStep(layout.y.low, layout.y.high, columns == 1 ? 6.0 : 5.0);

    const double inner = layout.width - 2 * kMargin;
    const double titleHeight = TextHeight(FontOf(kTitleSize, true), inner, figure.title);
    layout.title = QRectF(kMargin, kMargin, inner, titleHeight);
    const double yLabelRoom = kLabelSize * 1.5;
    const double gridLeft = kMargin + yLabelRoom;
    const double cellWidth = (layout.width - kMargin - gridLeft - static_cast<double>(columns - 1) * kGap) / static_cast<double>(columns);
    const double tickRoom = WidestTick(layout.y, layout.yStep) + 10;
    const double frameWidth = std::max(10.0, cellWidth - tickRoom);
    const double frameHeight = frameWidth * (columns == 1 ? 0.55 : 0.68);
    const double tickLine = kTextSize * 1.3 + 8;
    // Each row as high as its tallest legend.
    double panelTitle = 0;
    std::vector<double> rowLegend(rows, 0.0);
    for (std::size_t p = 0; p < figure.panels.size(); ++p) {
        panelTitle = std::max(panelTitle, TextHeight(FontOf(kLabelSize, true), cellWidth, figure.panels[p].title));
        rowLegend[p / columns] = std::max(rowLegend[p / columns], LegendHeight(figure.panels[p], frameWidth, layout.legendEntryGap));
    }
    if (panelTitle > 0) panelTitle += 6;
    const double cellHeight = panelTitle + frameHeight + tickLine;

    // The x ticks as many as fit side by side.
    for (double ticks = std::max(2.0, frameWidth / (kTextSize * 3.0)); ; ticks *= 0.8) {
        layout.xStep = TickStep(layout.x.low, layout.x.high, ticks);
        const double shown = (layout.x.high - layout.x.low) / layout.xStep;
        if (ticks <= 2.0 || (WidestTick(layout.x, layout.xStep) + kTextSize) * shown <= frameWidth) break;
    }

    const double gridTop = kMargin + titleHeight + (titleHeight > 0 ? kGap : 0.0);
    std::vector<double> rowTop(rows + 1, gridTop);
    for (std::size_t r = 0; r < rows; ++r) rowTop[r + 1] = rowTop[r] + cellHeight + rowLegend[r] + kGap;
    for (std::size_t p = 0; p < figure.panels.size(); ++p) {
        const double left = gridLeft + static_cast<double>(p % columns) * (cellWidth + kGap);
        const double top = rowTop[p / columns];
        const double legendHeight = rowLegend[p / columns];
        PanelBox box;
        box.title = QRectF(left + tickRoom, top, frameWidth, panelTitle);
        box.frame = QRectF(left + tickRoom, top + panelTitle, frameWidth, frameHeight);
        box.legend = QRectF(box.frame.left(), box.frame.bottom() + tickLine, frameWidth, legendHeight);
        layout.panels.push_back(box);
    }
    const double gridHeight = rowTop[rows] - kGap - gridTop;
    layout.grid = QRectF(gridLeft, gridTop, layout.width - kMargin - gridLeft, gridHeight);
    layout.xLabel = QRectF(gridLeft, gridTop + gridHeight, layout.grid.width(), kLabelSize * 1.4);
    const double keyBottom = LayOutKey(figure, layout, layout.xLabel.bottom());
    const double captionHeight = TextHeight(FontOf(kTextSize), inner, figure.caption);
    layout.caption = QRectF(kMargin, keyBottom + kGap / 2, inner, captionHeight);
    layout.height = std::ceil(layout.caption.bottom() + kMargin);
    return layout;
}

QPointF ToPoint(const FigureLayout& layout, const QRectF& frame, double x, double y) {
    return {frame.left() + (x - layout.x.low) / (layout.x.high - layout.x.low) * frame.width(),
            frame.bottom() - (y - layout.y.low) / (layout.y.high - layout.y.low) * frame.height()};
}

QColor SeriesColour(const FigureSeries& series) { return CurveColour(PlotStyle{}, series.colour); }

QPen SeriesPen(const FigureSeries& series) {
    QPen pen(SeriesColour(series), kLineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    static const QList<qreal> kDashes[] = {{}, {4, 2}, {1, 1.5}, {5, 2, 1, 2}};
    const QList<qreal>& dashes = kDashes[series.dash % std::size(kDashes)];
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    return pen;
}

// A marker of the series' shape (circle, square, triangle, diamond), filled with its colour.
void PaintMarker(QPainter& painter, const FigureSeries& series, QPointF at) {
    const double r = 9;
    painter.setPen(QPen(SeriesColour(series).darker(120), 1.5));
    painter.setBrush(SeriesColour(series));
    switch (series.dash % 4) {
    case 0: painter.drawEllipse(at, r, r); break;
    case 1: painter.drawRect(QRectF(at.x() - r * 0.9, at.y() - r * 0.9, r * 1.8, r * 1.8)); break;
    case 2: painter.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.1), at + QPointF(r, r * 0.75), at + QPointF(-r, r * 0.75)})); break;
    default: painter.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.2), at + QPointF(r, 0), at + QPointF(0, r * 1.2), at + QPointF(-r, 0)})); break;
    }
}

void PaintErrorBar(QPainter& painter, const FigureSeries& series, QPointF low, QPointF high) {
    painter.setPen(QPen(SeriesColour(series), 3));
    painter.drawLine(low, high);
    painter.drawLine(low - QPointF(8, 0), low + QPointF(8, 0));
    painter.drawLine(high - QPointF(8, 0), high + QPointF(8, 0));
}

bool Banded(const FigureSeries& s, std::size_t k) {
    return k < s.low.size() && k < s.high.size() && std::isfinite(s.low[k]) && std::isfinite(s.high[k]);
}

void PaintBand(QPainter& painter, const FigureLayout& layout, const QRectF& frame, const FigureSeries& s) {
    QColor fill = SeriesColour(s);
    fill.setAlphaF(0.15);
    const auto toPoint = [&](double x, double y) { return ToPoint(layout, frame, x, y); };
    // Each run of points that all have an interval is one polygon; a lone one is a bar.
    for (const auto& run : BandRuns(s.low, s.high, s.x.size())) {
        if (run.second - run.first == 1) {
            PaintErrorBar(painter, s, toPoint(s.x[run.first], s.low[run.first]), toPoint(s.x[run.first], s.high[run.first]));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(BandPolygon(s.x, s.low, s.high, run, toPoint));
        }
    }
}

void PaintLine(QPainter& painter, const FigureLayout& layout, const QRectF& frame, const FigureSeries& s) {
    painter.setPen(SeriesPen(s));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(CurvePath(s.x, s.y, [&](double x, double y) { return ToPoint(layout, frame, x, y); }));
}

// Points of several series at one x are set a little apart (`dodge`, in the figure's units),
// so that their error bars do not hide each other.
void PaintPoints(QPainter& painter, const FigureLayout& layout, const QRectF& frame, const FigureSeries& s, double dodge) {
    const QPointF apart(dodge, 0);
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        if (Banded(s, i)) {
            PaintErrorBar(painter, s, ToPoint(layout, frame, s.x[i], s.low[i]) + apart, ToPoint(layout, frame, s.x[i], s.high[i]) + apart);
        }
    }
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        if (std::isfinite(s.y[i])) PaintMarker(painter, s, ToPoint(layout, frame, s.x[i], s.y[i]) + apart);
    }
}

void PaintAxes(QPainter& painter, const FigureLayout& layout, const QRectF& frame) {
    const QColor grid(225, 225, 225);
    painter.setFont(FontOf(kTextSize));
    const double line = kTextSize * 1.3;
    for (double t = std::ceil(layout.x.low / layout.xStep) * layout.xStep; t <= layout.x.high + layout.xStep * 1e-9; t += layout.xStep) {
        const double x = ToPoint(layout, frame, t, 0).x();
        painter.setPen(QPen(grid, 1.5));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - 100, frame.bottom() + 4, 200, line), Qt::AlignHCenter | Qt::AlignTop, TickText(t, layout.xStep));
    }
    for (double t = std::ceil(layout.y.low / layout.yStep) * layout.yStep; t <= layout.y.high + layout.yStep * 1e-9; t += layout.yStep) {
        const double y = ToPoint(layout, frame, 0, t).y();
        painter.setPen(QPen(grid, 1.5));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(frame.left() - 300, y - line / 2, 300 - 8, line), Qt::AlignRight | Qt::AlignVCenter,
                         TickText(t, layout.yStep));
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

// A legend entry: the series' line (or marker with its error bar) and its label, wrapped to
// `text`'s width. Returns the entry's height.
double PaintEntry(QPainter& painter, const FigureSeries& s, QPointF at, double textWidth, bool points) {
    const QFont font = FontOf(kTextSize);
    painter.setFont(font);
    const QRectF text(at.x() + kSampleWidth + kSampleGap, at.y(), textWidth, 1e6);
    const double middle = at.y() + kTextSize * 0.6;
    if (points) {
        const QPointF centre(at.x() + kSampleWidth / 2, middle);
        PaintErrorBar(painter, s, centre + QPointF(0, kTextSize * 0.6), centre - QPointF(0, kTextSize * 0.6));
        PaintMarker(painter, s, centre);
    } else {
        painter.setPen(SeriesPen(s));
        painter.drawLine(QPointF(at.x(), middle), QPointF(at.x() + kSampleWidth, middle));
    }
    painter.setPen(Qt::black);
    painter.drawText(text, kWrapped, s.label);
    return std::max<double>(kTextSize * 1.2, TextHeight(font, textWidth, s.label));
}

void PaintLegend(QPainter& painter, const FigureLayout& layout, const FigurePanel& panel, const QRectF& area, bool points) {
    double y = area.top();
    for (const FigureSeries& s : panel.series) {
        if (s.label.isEmpty()) continue;
        y += PaintEntry(painter, s, QPointF(area.left(), y), area.width() - kSampleWidth - kSampleGap, points) + layout.legendEntryGap;
    }
}

void PaintKey(QPainter& painter, const FigureLayout& layout, const std::vector<FigureSeries>& key, bool points) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        const QPointF at(layout.key.left() + static_cast<double>(i / layout.keyRows) * layout.keyColumn,
                         layout.key.top() + static_cast<double>(i % layout.keyRows) * (layout.keyRow + 4));
        PaintEntry(painter, key[i], at, KeyTextWidth(layout), points);
    }
}

void PaintFigure(QPainter& painter, const Figure& figure, const FigureLayout& layout) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(FontOf(kTitleSize, true));
    painter.drawText(layout.title, kWrapped | Qt::AlignHCenter, figure.title);
    for (std::size_t p = 0; p < figure.panels.size(); ++p) {
        const FigurePanel& panel = figure.panels[p];
        const PanelBox& box = layout.panels[p];
        painter.setPen(Qt::black);
        painter.setFont(FontOf(kLabelSize, true));
        painter.drawText(box.title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, panel.title);
        PaintAxes(painter, layout, box.frame);
        painter.save();
        painter.setClipRect(box.frame);
        for (const FigureSeries& s : panel.series) {
            if (!figure.points) PaintBand(painter, layout, box.frame, s);
        }
        for (std::size_t i = 0; i < panel.series.size(); ++i) {
            const double dodge = (static_cast<double>(i) - static_cast<double>(panel.series.size() - 1) / 2.0) * kDodge;
            if (figure.points) PaintPoints(painter, layout, box.frame, panel.series[i], dodge);
            else PaintLine(painter, layout, box.frame, panel.series[i]);
        }
        painter.restore();
        PaintLegend(painter, layout, panel, box.legend, figure.points);
    }
    painter.setPen(Qt::black);
    painter.setFont(FontOf(kLabelSize));
    painter.drawText(layout.xLabel, Qt::AlignCenter, figure.xLabel);
    painter.save();
    painter.translate(kMargin, layout.grid.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-layout.grid.height() / 2, 0, layout.grid.height(), kLabelSize * 1.4), Qt::AlignCenter, figure.yLabel);
    painter.restore();
    PaintKey(painter, layout, figure.key, figure.points);
    painter.setFont(FontOf(kTextSize));
    painter.drawText(layout.caption, kWrapped, figure.caption);
}

}  // namespace

double FigureHeightMm(const Figure& figure, double widthMm) { return LayOut(figure, widthMm).height / kUnitsPerMm; }

QByteArray RenderFigureSvg(const Figure& figure, double widthMm) {
    const FigureLayout layout = LayOut(figure, widthMm);
    const QSize size(static_cast<int>(std::lround(layout.width)), static_cast<int>(std::lround(layout.height)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(kUnitsPerInch);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(figure.title);
    generator.setDescription(figure.caption);
    QPainter painter(&generator);
    PaintFigure(painter, figure, layout);
    painter.end();
    return bytes;
}

QImage RenderFigureImage(const Figure& figure, double widthMm, int dpi) {
    const FigureLayout layout = LayOut(figure, widthMm);
    // A figure too tall for its dpi (hundreds of panels) is drawn at the dpi that fits.
    const double inches = layout.width * layout.height / (kUnitsPerInch * kUnitsPerInch);
    dpi = std::min(dpi, static_cast<int>(std::sqrt(kMostFigurePixels / inches)));
    const double scale = static_cast<double>(dpi) / kUnitsPerInch;
    QImage image(static_cast<int>(std::lround(layout.width * scale)), static_cast<int>(std::lround(layout.height * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    painter.scale(scale, scale);
    PaintFigure(painter, figure, layout);
    painter.end();
    return image;
}

}  // namespace plot
