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
constexpr double kMinColumnMm = 85;  // the usual columns of panels are at least this wide
constexpr double kLineWidth = 4;
constexpr double kSampleWidth = 70;  // a legend entry's line or marker
constexpr double kSampleTextGap = 12;  // between it and the entry's text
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
        height += std::max<double>(kTextSize * 1.2, TextHeight(FontOf(kTextSize), width - kSampleWidth - kSampleTextGap, series.label)) + gap;
    }
    return height;
}

double KeyTextWidth(const FigureLayout& layout) { return layout.keyColumn - kSampleWidth - kSampleTextGap - 2 * kGap; }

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
    layout.keyColumn = std::min(inner, kSampleWidth + kSampleTextGap + widest + 2 * kGap);
    const std::size_t columns = std::clamp<std::size_t>(static_cast<std::size_t>(inner / layout.keyColumn), 1, figure.key.size());
    layout.keyRows = (figure.key.size() + columns - 1) / columns;
    for (const FigureSeries& entry : figure.key) {
        layout.keyRow = std::max({layout.keyRow, kTextSize * 1.3, TextHeight(FontOf(kTextSize), KeyTextWidth(layout), entry.label)});
    }
    layout.key = QRectF(kMargin, top + kGap / 2, inner, static_cast<double>(layout.keyRows) * (layout.keyRow + 4));
    return layout.key.bottom();
}

// The panels in a number of columns, measured before the height of their frames is chosen.
struct PanelGrid {
    std::size_t columns = 1;
    std::size_t rows = 1;
    double cellWidth = 0;
    double tickRoom = 0;  // left of a frame, for the y ticks
    double frameWidth = 0;
    double panelTitle = 0;
    double tickLine = 0;  // under a frame, for the x ticks
    std::vector<double> rowLegend;  // each row's legends as high as its tallest
    double fixedHeight = 0;         // the figure's height without its frames
    double PreferredFrameHeight() const { return frameWidth * (columns == 1 ? 0.55 : 0.68); }
    double FlattestFrameHeight() const { return frameWidth * 0.4; }
    // The frames' height that makes the figure `height` high.
    double FrameHeightFilling(double height) const { return (height - fixedHeight) / static_cast<double>(rows); }
};

// `around`: the figure's height outside the panels (title, x label, key, caption, margins).
PanelGrid MeasureGrid(const Figure& figure, const FigureLayout& layout, std::size_t columns, double around) {
    PanelGrid grid;
    const std::size_t count = std::max<std::size_t>(figure.panels.size(), 1);
    grid.columns = columns;
    grid.rows = (count + columns - 1) / columns;
    const double gridLeft = kMargin + kLabelSize * 1.5;
    grid.cellWidth = (layout.width - kMargin - gridLeft - static_cast<double>(columns - 1) * kGap) / static_cast<double>(columns);
    grid.tickRoom = WidestTick(layout.y, TickStep(layout.y.low, layout.y.high, columns == 1 ? 6.0 : 5.0)) + 10;
    grid.frameWidth = std::max(10.0, grid.cellWidth - grid.tickRoom);
    grid.tickLine = kTextSize * 1.3 + 8;
    grid.rowLegend.assign(grid.rows, 0.0);
    for (std::size_t p = 0; p < figure.panels.size(); ++p) {
        grid.panelTitle = std::max(grid.panelTitle, TextHeight(FontOf(kLabelSize, true), grid.cellWidth, figure.panels[p].title));
        grid.rowLegend[p / columns] = std::max(grid.rowLegend[p / columns], LegendHeight(figure.panels[p], grid.frameWidth, layout.legendEntryGap));
    }
    if (grid.panelTitle > 0) grid.panelTitle += 6;
    grid.fixedHeight = around + static_cast<double>(grid.rows - 1) * kGap;
    for (double legend : grid.rowLegend) grid.fixedHeight += grid.panelTitle + grid.tickLine + legend;
    return grid;
}

// The columns and the frames' height the size asks for (FigureSize tells the rule).
std::pair<PanelGrid, double> ArrangePanels(const Figure& figure, const FigureLayout& layout, const FigureSize& size, double around) {
    const std::size_t count = std::max<std::size_t>(figure.panels.size(), 1);
    const double page = size.heightMm.value_or(kPageHeightMm) * kUnitsPerMm;
    const auto measure = [&](std::size_t columns) { return MeasureGrid(figure, layout, columns, around); };
    // How far a grid's frames, filling the page, are from their usual shape.
    const auto squashed = [&](const PanelGrid& g) {
        return std::fabs(std::log(std::max(g.FrameHeightFilling(page), 1.0) / g.PreferredFrameHeight()));
    };
    const std::size_t most = std::min(MostFigureColumns(size.widthMm), count);
    PanelGrid grid;
    if (size.columns) {
        grid = measure(std::clamp<std::size_t>(*size.columns, 1, count));
    } else if (size.heightMm) {
        grid = measure(1);
        for (std::size_t columns = 2; columns <= most; ++columns) {
            PanelGrid next = measure(columns);
            if (squashed(next) < squashed(grid)) grid = std::move(next);
        }
    } else {
        // The usual columns, or the fewest more that let the panels keep their shape on the page,
        // or those that flatten them least.
        const std::size_t usual = std::clamp<std::size_t>(static_cast<std::size_t>(size.widthMm / kMinColumnMm), 1, count);
        grid = measure(usual);
        PanelGrid best = grid;
        for (std::size_t columns = usual + 1; columns <= most && grid.FrameHeightFilling(page) < grid.PreferredFrameHeight(); ++columns) {
            grid = measure(columns);
            if (grid.FrameHeightFilling(page) / grid.frameWidth > best.FrameHeightFilling(page) / best.frameWidth) best = grid;
        }
        if (grid.FrameHeightFilling(page) < grid.PreferredFrameHeight()) grid = std::move(best);
    }
    double frameHeight = size.heightMm ? grid.FrameHeightFilling(page)
                                       : std::min(grid.PreferredFrameHeight(), grid.FrameHeightFilling(page));
    frameHeight = std::max(frameHeight, grid.FlattestFrameHeight());
    return {std::move(grid), frameHeight};
}

FigureLayout LayOut(const Figure& figure, const FigureSize& size) {
    FigureLayout layout;
    layout.width = size.widthMm * kUnitsPerMm;
    FitAxes(figure, layout);

    const double inner = layout.width - 2 * kMargin;
    const double titleHeight = TextHeight(FontOf(kTitleSize, true), inner, figure.title);
    const double captionHeight = TextHeight(FontOf(kTextSize), inner, figure.caption);
    const double gridTop = kMargin + titleHeight + (titleHeight > 0 ? kGap : 0.0);
    const double xLabelHeight = kLabelSize * 1.4;
    const double keyHeight = LayOutKey(figure, layout, 0.0);
    const double around = gridTop + xLabelHeight + keyHeight + kGap / 2 + captionHeight + kMargin;
    const auto [grid, frameHeight] = ArrangePanels(figure, layout, size, around);
    const std::size_t columns = grid.columns;
    // The y ticks as many as fit one above the other (the tick room measured for the first step
    // holds the texts of the larger ones).
    for (double ticks = columns == 1 ? 6.0 : 5.0; ; ticks *= 0.8) {
        layout.yStep = TickStep(layout.y.low, layout.y.high, ticks);
        const double shown = (layout.y.high - layout.y.low) / layout.yStep + 1;
        if (ticks <= 2.0 || shown * kTextSize * 1.3 <= frameHeight) break;
    }

    layout.title = QRectF(kMargin, kMargin, inner, titleHeight);
    const double gridLeft = kMargin + kLabelSize * 1.5;
    const double frameWidth = grid.frameWidth;
    const double cellHeight = grid.panelTitle + frameHeight + grid.tickLine;

    // The x ticks as many as fit side by side.
    for (double ticks = std::max(2.0, frameWidth / (kTextSize * 3.0)); ; ticks *= 0.8) {
        layout.xStep = TickStep(layout.x.low, layout.x.high, ticks);
        const double shown = (layout.x.high - layout.x.low) / layout.xStep;
        if (ticks <= 2.0 || (WidestTick(layout.x, layout.xStep) + kTextSize) * shown <= frameWidth) break;
    }

    std::vector<double> rowTop(grid.rows + 1, gridTop);
    for (std::size_t r = 0; r < grid.rows; ++r) rowTop[r + 1] = rowTop[r] + cellHeight + grid.rowLegend[r] + kGap;
    for (std::size_t p = 0; p < figure.panels.size(); ++p) {
        const double left = gridLeft + static_cast<double>(p % columns) * (grid.cellWidth + kGap);
        const double top = rowTop[p / columns];
        PanelBox box;
        box.title = QRectF(left + grid.tickRoom, top, frameWidth, grid.panelTitle);
        box.frame = QRectF(left + grid.tickRoom, top + grid.panelTitle, frameWidth, frameHeight);
        box.legend = QRectF(box.frame.left(), box.frame.bottom() + grid.tickLine, frameWidth, grid.rowLegend[p / columns]);
        layout.panels.push_back(box);
    }
    const double gridHeight = rowTop[grid.rows] - kGap - gridTop;
    layout.grid = QRectF(gridLeft, gridTop, layout.width - kMargin - gridLeft, gridHeight);
    layout.xLabel = QRectF(gridLeft, gridTop + gridHeight, layout.grid.width(), xLabelHeight);
    const double keyBottom = LayOutKey(figure, layout, layout.xLabel.bottom());
    layout.caption = QRectF(kMargin, keyBottom + kGap / 2, inner, captionHeight);
    const double height = layout.caption.bottom() + kMargin;
    // A height asked for and filled is kept exactly, whatever the sums round to.
    const bool filled = size.heightMm && std::fabs(height - *size.heightMm * kUnitsPerMm) < 1.0;
    layout.height = filled ? *size.heightMm * kUnitsPerMm : std::ceil(height);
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
    const QRectF text(at.x() + kSampleWidth + kSampleTextGap, at.y(), textWidth, 1e6);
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
        y += PaintEntry(painter, s, QPointF(area.left(), y), area.width() - kSampleWidth - kSampleTextGap, points) + layout.legendEntryGap;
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

double FigureHeightMm(const Figure& figure, const FigureSize& size) { return LayOut(figure, size).height / kUnitsPerMm; }

QByteArray RenderFigureSvg(const Figure& figure, const FigureSize& asked) {
    const FigureLayout layout = LayOut(figure, asked);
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

QImage RenderFigureImage(const Figure& figure, const FigureSize& size, int dpi) {
    const FigureLayout layout = LayOut(figure, size);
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
