#pragma once

#include <QString>

#include <vector>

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

}  // namespace plot
