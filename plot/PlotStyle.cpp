/*
 * Turns a PlotStyle into the colours, pens and font that plot drawing uses; curve colours come
 * from the style's list, cycled, or else from ten fixed colours followed by computed hues.
 */
#include "plot/PlotStyle.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plot {

QPen CurvePen(const QColor& colour, double weight) {
    QColor c = colour;
    // Opacity grows with weight up to full: weight 0.5 keeps 0.35 + 0.65 × 0.5 = 0.675 of the
    // colour's alpha, any weight of 1 or more keeps all of it, and the width is 1.6 × weight.
    c.setAlphaF(std::clamp(0.35 + 0.65 * weight / std::max(weight, 1.0), 0.0, 1.0) * colour.alphaF());
    return QPen(c, 1.6 * weight);
}

QColor CurveColour(const PlotStyle& style, std::size_t index) {
    if (!style.curveColours.empty()) return style.curveColours[index % style.curveColours.size()];
    // Colours far apart for neighbouring curves: the hue turns by the golden angle.
    static const QColor kFirst[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                                    QColor(214, 39, 40),  QColor(148, 103, 189), QColor(140, 86, 75),
                                    QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                    QColor(23, 190, 207)};
    if (index < std::size(kFirst)) return kFirst[index];
    return QColor::fromHsvF(std::fmod(static_cast<double>(index) * 0.381966, 1.0), 0.75, 0.8);
}

QFont PlotFont(const PlotStyle& style) {
    QFont font;
    if (!style.fontFamily.isEmpty()) font.setFamily(style.fontFamily);
    font.setPixelSize(style.fontPixelSize);
    return font;
}

}  // namespace plot
