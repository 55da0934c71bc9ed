#pragma once

#include "plot/Figure.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace plot {

// Something that tells curves apart (a parameter of a scan, or parameters that vary together),
// with the names of its values in order.
struct Dimension {
    QString name;  // "dx", "dx = dy"
    std::vector<QString> values;
};

// How each dimension is shown: by panel, by colour or by line style.
struct Encoding {
    std::vector<std::size_t> facets;    // one panel per combination of their values, the first slowest
    std::optional<std::size_t> colour;  // none: one colour per curve when there is no facet, else one colour
    std::optional<std::size_t> line;    // none: solid lines (round markers)
};

// What the user fixed; ChooseEncoding decides the rest.
struct EncodingChoice {
    std::optional<std::size_t> facet;
    std::optional<std::size_t> colour;
    std::optional<std::size_t> line;
};

// Up to this many curves share one panel, each in its own colour.
inline constexpr std::size_t kMostCurvesInOnePanel = 6;
// The rule's limits: a dimension with more values than these is not chosen for that role.
inline constexpr std::size_t kMostValuesAsColours = 10;
inline constexpr std::size_t kMostValuesAsLines = 4;

// The rule, for the dimensions that vary (each with two values or more) and the number of
// curves. Up to kMostCurvesInOnePanel curves with nothing chosen: one panel, a colour per curve.
// Otherwise, for what the choice leaves, dimensions taken in order of most values first (ties
// in their order): the panels go to the first, the colour to the next with at most
// kMostValuesAsColours values, the line style to the next with at most kMostValuesAsLines;
// whatever is left divides the panels further. A lone dimension of up to kMostValuesAsColours
// values is shown by colour in one panel.
Encoding ChooseEncoding(const std::vector<Dimension>& dimensions, std::size_t curves, const EncodingChoice& chosen);

// One curve to lay out: the index of its value in each dimension, and its data.
struct Curve {
    std::vector<std::size_t> at;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> low;
    std::vector<double> high;
};

// The panels the encoding asks for, in the order of their facets' values (panels without a
// curve are left out), and the key of their colours and line styles. In each panel, curves that
// coincide exactly (the same x, y and interval at every point) are drawn once and labelled with
// every curve's values, compactly where they allow ("xcrit = 0.3, 0.35; dx = 5"); the series
// are ordered by colour, then line style. When colour and line style tell apart every curve of
// a panel, they are named once in the key, and a panel labels only its curves drawn for
// several; one panel with a colour per curve has its legend as the key.
//
// Curves of a panel that each lie inside the other's interval at every x (the same x for both,
// an interval at each point where either has a value) cannot be told apart: each such group
// of curves is named in `alike`, "xcrit = 0.3 and xcrit = 0.35 (dx = 3)" (its curves' labels
// and the panel's title). A group holds curves that are all alike pairwise, and every alike
// pair is in a group (a like b, b like c, a not like c: two groups, a and b, b and c).
struct Faceting {
    std::vector<FigurePanel> panels;
    std::vector<FigureSeries> key;
    std::vector<QString> alike;
};
Faceting LayOutPanels(const std::vector<Dimension>& dimensions, const std::vector<Curve>& curves, const Encoding& encoding);

}  // namespace plot
