#pragma once

#include "platform/styles/LookColours.h"
#include "plot/CurvePlot.h"

#include <QFont>

// WCAG 2 contrast ratio of two colours (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

// Contrast the pane's curves keep against its background (WCAG's for graphical objects), and
// its text.
inline constexpr double kCurveContrast = 3.0;
inline constexpr double kTextContrast = 4.5;

// The results pane's plots in a look: the background and text of the look's dialogs, the grid
// and the faded curves in between, the plots' curve colours darkened or lightened until they
// stand out from the background, and the font of the program's widgets.
plot::PlotStyle ResultsPlotStyle(const LookColours& colours, const QFont& font);
