#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace plot {

// One curve (or one series of points) of a panel, as drawn: its data with the 95 % interval
// around each y (NaN where there is none), how it is told apart, and its legend text.
struct FigureSeries {
    QString label;  // empty: the panel's title names it
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> low;
    std::vector<double> high;
    std::size_t colour = 0;  // in the figure's sequence of colours
    std::size_t dash = 0;    // line style (or marker, for points) in the figure's sequence
};

struct FigurePanel {
    QString title;  // empty for a figure of one panel
    std::vector<FigureSeries> series;
};

// Panels side by side on shared axes, with a title above and a caption below.
struct Figure {
    QString title;
    QString xLabel;
    QString yLabel;
    QString caption;
    std::vector<FigurePanel> panels;
    // The colours and line styles shared by all panels, named once below them (only colour,
    // dash and label are used). A panel's legend then lists what the key cannot name: curves
    // drawn once for several that coincide.
    std::vector<FigureSeries> key;
    // Points with error bars (one value per series and x) instead of lines with bands.
    bool points = false;
};

}  // namespace plot
