/*
 * Derives the results pane's plot style from a look's dialog colours and the widget font, using
 * WCAG relative luminance and contrast. Readable mixes a colour towards black or white until it
 * meets a ratio against the background. ResultsPlotStyle applies Readable to the text and to each
 * curve colour, shades the grid and faded curves between background and text, and scales sizes
 * from the font.
 */
#include "app/results/ResultsPlotStyle.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

// The colour moved towards black (on a light background) or white (on a dark one) until it
// reaches the contrast, keeping its hue.
QColor Readable(const QColor& colour, const QColor& background, double ratio) {
    // A background with luminance above 0.18 counts as light, so colours are moved towards black;
    // otherwise they go towards white.
    const QColor end = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Tries shares 0, 0.05, … 1. The unchanged colour is returned when it already suffices, and
    // the pure end colour is returned when even it falls short.
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = Mix(colour, end, step / 20.0);
        if (ContrastRatio(candidate, background) >= ratio) return candidate;
    }
    return end;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = Luminance(a), second = Luminance(b);
    // The added 0.05 keeps the ratio finite for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

plot::PlotStyle ResultsPlotStyle(const LookColours& colours, const QFont& font) {
    const TextOnBackground dialog = TextColoursOf(colours).dialog;
    plot::PlotStyle style;
    style.background = dialog.background;
    style.text = Readable(dialog.text, dialog.background, kTextContrast);
    style.grid = Mix(dialog.background, style.text, 0.15);
    style.faded = Mix(dialog.background, style.text, 0.3);
    const plot::PlotStyle plain;
    for (std::size_t i = 0; i < 10; ++i) {
        // A little over the least, so that antialiased edges still stand out.
        style.curveColours.push_back(Readable(plot::CurveColour(plain, i), style.background, kCurveContrast + 0.2));
    }
    style.fontFamily = font.family();
    // Points become pixels at 96 per inch, so 9 pt gives 12 px, a 13 px title and a left margin of
    // 60.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    style.fontPixelSize = std::clamp(size, 9, 16);
    style.titlePixelSize = style.fontPixelSize + 1;
    style.leftMargin = style.fontPixelSize * 5.0;
    style.topMargin = style.fontPixelSize * 2.4;
    style.bottomMargin = style.fontPixelSize * 2.0 + 30;  // tick labels and the axis title
    style.legendGap = style.fontPixelSize;
    return style;
}
