/*
 * Renders a two-curve plot and checks both outputs. The SVG must contain the labels and be
 * byte-identical on a second render. The raster image must show enough curve pixels and enough
 * band pixels.
 */
#include "plot/CurvePlot.h"
#include "tests/scan/PlotTestApplication.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace plot;

CurvePlot TwoCurves() {
    const double none = std::numeric_limits<double>::quiet_NaN();
    CurvePlot plot;
    plot.title = "Lo";
    plot.xLabel = "Xc";
    plot.yLabel = "mXLo";
    const auto curve = [](const char* label, std::vector<double> y, std::vector<double> low, std::vector<double> high) {
        PlotCurve c;
        c.label = label;
        c.x = {0.0, 0.1, 0.2};
        c.y = std::move(y);
        c.low = std::move(low);
        c.high = std::move(high);
        return c;
    };
    plot.curves.push_back(curve("dx = 3", {0, 40, 90}, {0, 30, 80}, {0, 50, 100}));
    // This curve's bounds are NaN at every x, so only the first curve can give band pixels.
    plot.curves.push_back(curve("dx = 5", {0, 20, 70}, {none, none, none}, {none, none, none}));
    return plot;
}

TEST(CurvePlotTest, SvgHoldsTheLabelsAndTheImageShowsCurvesAndBands) {
    StartPlotApplication();
    const QSize size(1100, 650);
    const QByteArray svg = RenderStackedPlotsSvg({TwoCurves()}, size, PlotStyle{}, "Lo");
    EXPECT_TRUE(svg.startsWith("<?xml"));
    for (const char* text : {"dx = 3", "dx = 5", "mXLo", "Xc"}) EXPECT_TRUE(svg.contains(text)) << text;
    // Rendering the same plot again must give exactly the same bytes.
    EXPECT_EQ(RenderStackedPlotsSvg({TwoCurves()}, size, PlotStyle{}, "Lo"), svg) << "the same plot gives the same bytes";

    const QImage image = RenderStackedPlotsImage({TwoCurves()}, size, PlotStyle{});
    ASSERT_EQ(image.size(), size);
    int curve = 0, band = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Curve pixels must match this colour exactly, while band pixels allow up to 3 per
            // channel.
            if (c == QColor(31, 119, 180)) ++curve;
            // The first curve's colour at 18 % over white.
            if (std::abs(c.red() - 214) <= 3 && std::abs(c.green() - 231) <= 3 && std::abs(c.blue() - 242) <= 3) ++band;
        }
    }
    // The counts only need to pass a floor, so small layout changes do not break the test.
    EXPECT_GT(curve, 100);
    EXPECT_GT(band, 1000);
}

}  // namespace
