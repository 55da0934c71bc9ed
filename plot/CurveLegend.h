#pragma once

#include "plot/PlotCurve.h"
#include "plot/PlotStyle.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>

#include <cstddef>
#include <vector>

class QPainter;

namespace plot {

// One curve's entry in a legend: a stroke of its colour and its label (or, under a heading,
// its own part of it), wrapped.
struct LegendEntry {
    std::size_t curve = 0;  // its index among the plot's curves
    QColor colour;
    double weight = 1.0;
    QRectF sample;      // where the stroke is drawn
    QRectF text;        // where the label's lines are written, one under the other
    QStringList lines;  // the label broken at spaces (inside a word only where a word is wider)
    int heading = -1;   // the heading it stands under, if any
};

// The part of their labels that several entries share, written once above them.
struct LegendHeading {
    QRectF text;
    QStringList lines;
};

struct Legend {
    std::vector<LegendHeading> headings;
    std::vector<LegendEntry> entries;
    std::size_t hidden = 0;  // entries that found no room in the area's height
    QRectF more;             // where "and N more" is written when some are hidden
    double height = 0.0;     // of what was laid out, from the area's top
};

// The legend of the curves drawn in colour (faded ones have no entry), the last curve first
// when the style says so, laid out in `area`. Curves with a heading stand together under it
// (groups in the order of their first curve); each group's entries, and those without a
// heading, in as many columns as their widest entry allows (at least one), filled row by row,
// each label and heading wrapped to its room so that none of it is cut. Entries below the
// area's bottom are not laid out but counted. Text needs a QGuiApplication.
Legend LayOutLegend(const std::vector<PlotCurve>& curves, const QRectF& area, const PlotStyle& style);
// The width an entry takes when its label is written on one line.
double LegendEntryWidth(const QString& label, const PlotStyle& style);

void PaintLegend(QPainter& painter, const Legend& legend, const PlotStyle& style);

}  // namespace plot
