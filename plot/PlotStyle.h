#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

#include <cstddef>
#include <vector>

namespace plot {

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
// The font plots write their text in.
QFont PlotFont(const PlotStyle& style);
// The height of a line of the plot's text, with the room between lines.
inline double LineHeight(const PlotStyle& style) { return style.fontPixelSize + 5.0; }

}  // namespace plot
