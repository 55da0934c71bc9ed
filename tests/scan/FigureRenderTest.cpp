#include "plot/FigureRender.h"
#include "tests/scan/PlotTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

namespace {

using namespace plot;

// A figure as a scan draws one: `count` panels of three keyed curves with bands over 51
// compositions, a title, axis labels, a key and a caption of three lines.
Figure Panels(std::size_t count) {
    Figure figure;
    figure.title = "Molecules in Lo against composition (mean, 95 % band)";
    figure.xLabel = "Xc (cholesterol mole fraction)";
    figure.yLabel = "mXLo (% of molecules in Lo)";
    figure.caption = "Fixed: nx = 200, ny = 200, dy = 5, vld_dppc = 1.223, vlo_dppc = 1.2, vld_chol = 0.63, vlo_chol = 0.66. "
                     "Generator original. n = 5 replicates per set; mean and 95 % confidence interval (Student t). Curves "
                     "that coincide exactly are drawn once, labelled with all their sets.";
    for (std::size_t p = 0; p < count; ++p) {
        FigurePanel panel;
        panel.title = QString("dx = %1").arg(p + 10);  // titles of one width: a column's share an x
        for (std::size_t c = 0; c < 3; ++c) {
            FigureSeries s;
            for (int k = 0; k <= 50; ++k) {
                const double x = k / 100.0;
                const double y = 100.0 / (1.0 + std::exp(-(x - 0.2 - 0.02 * static_cast<double>(c + p)) * 30.0));
                s.x.push_back(x);
                s.y.push_back(y);
                s.low.push_back(y - 3);
                s.high.push_back(y + 3);
            }
            s.colour = c;
            panel.series.push_back(std::move(s));
        }
        figure.panels.push_back(std::move(panel));
    }
    for (std::size_t c = 0; c < 3; ++c) figure.key.push_back({QString("xcrit = 0.%1").arg(c + 3), {}, {}, {}, {}, c, 0});
    return figure;
}

struct FigureSvgText {
    double x, y, size;
    std::string text;
};

// What the tests read of a figure's SVG: its declared size and its texts.
struct FigureSvg {
    double widthMm = 0, heightMm = 0, widthUnits = 0, heightUnits = 0;
    std::vector<FigureSvgText> texts;
    double PointsPerUnit() const { return widthMm / widthUnits / 25.4 * 72.0; }
    // The places of the panels' titles: as many x as columns, y as rows.
    std::pair<std::size_t, std::size_t> ColumnsAndRows() const {
        std::set<double> xs, ys;
        for (const FigureSvgText& t : texts) {
            if (t.text.rfind("dx = ", 0) == 0) xs.insert(t.x), ys.insert(t.y);
        }
        return {xs.size(), ys.size()};
    }
};

FigureSvg Read(const QByteArray& bytes) {
    const std::string svg = bytes.toStdString();
    FigureSvg read;
    std::smatch m;
    if (std::regex_search(svg, m, std::regex(R"re(<svg width="([0-9.]+)mm" height="([0-9.]+)mm"\s*viewBox="0 0 ([0-9.]+) ([0-9.]+)")re"))) {
        read.widthMm = std::stod(m[1]);
        read.heightMm = std::stod(m[2]);
        read.widthUnits = std::stod(m[3]);
        read.heightUnits = std::stod(m[4]);
    }
    const std::regex text(R"re(<text [^>]*x="([-0-9.]+)" y="([-0-9.]+)"[^>]*font-size="([0-9.]+)"[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        read.texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    }
    return read;
}

// The layout of figures of 1 to 12 panels at the default size: a page of 180 x 240 mm holds
// each, text at least 7 pt, every line of text above the figure's bottom; more panels go to more columns
// rather than down the page. Figures of more than 12 may be taller, never smaller in text.
TEST(FigureRenderTest, UpToTwelvePanelsFitAPageWithReadableText) {
    StartPlotApplication();
    struct Case {
        std::size_t panels;
        std::size_t columns;
        std::size_t rows;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {6, 2, 3}, {7, 3, 3}, {8, 3, 3},
                          {9, 3, 3}, {10, 3, 4}, {11, 3, 4}, {12, 3, 4}, {20, 4, 5}, {40, 4, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.panels) + " panels");
        const Figure figure = Panels(c.panels);
        const FigureSvg svg = Read(RenderFigureSvg(figure, FigureSize{}));
        EXPECT_EQ(svg.widthMm, 180.0);
        if (c.panels <= 12) {
            EXPECT_LE(svg.heightMm, 240.0);
        }
        EXPECT_EQ(svg.heightMm, FigureHeightMm(figure, FigureSize{}));
        EXPECT_EQ(svg.ColumnsAndRows(), std::make_pair(c.columns, c.rows));
        ASSERT_GT(svg.texts.size(), 10u);
        for (const FigureSvgText& t : svg.texts) {
            EXPECT_GE(t.size * svg.PointsPerUnit(), kSmallestFigureTextPt) << t.text;
            EXPECT_LE(t.y, svg.heightUnits) << t.text;
        }
    }
}

// Asked columns and heights are kept: a height exactly (the frames fill it), unless the panels
// cannot fit it at their flattest; columns are at most one per panel.
TEST(FigureRenderTest, AskedColumnsAndHeightAreKept) {
    StartPlotApplication();
    struct Case {
        const char* what;
        std::size_t panels;
        FigureSize size;
        std::size_t columns;
        std::size_t rows;
        double heightMm;  // NaN: any, within the page
    };
    const double any = std::nan("");
    const Case cases[] = {
        {"one column", 2, {180, std::nullopt, 1}, 1, 2, any},
        {"four columns", 9, {180, std::nullopt, 4}, 4, 3, any},
        {"more columns than panels", 2, {180, std::nullopt, 4}, 2, 1, any},
        {"a height filled", 4, {180, 200.0, std::nullopt}, 2, 2, 200.0},
        {"a tall page of two panels takes them one above the other", 2, {180, 240.0, std::nullopt}, 1, 2, 240.0},
        {"a wide low figure takes them side by side", 4, {180, 60.0, std::nullopt}, 4, 1, 60.0},
        {"a height and columns", 6, {120, 150.0, 3}, 3, 2, 150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FigureSvg svg = Read(RenderFigureSvg(Panels(c.panels), c.size));
        EXPECT_EQ(svg.widthMm, c.size.widthMm);
        EXPECT_EQ(svg.ColumnsAndRows(), std::make_pair(c.columns, c.rows));
        if (std::isnan(c.heightMm)) {
            EXPECT_LE(svg.heightMm, 240.0);
        } else {
            EXPECT_EQ(svg.heightMm, c.heightMm);
        }
        for (const FigureSvgText& t : svg.texts) EXPECT_GE(t.size * svg.PointsPerUnit(), kSmallestFigureTextPt) << t.text;
    }
    // Nine panels cannot stand in 50 mm: the figure is as high as they need at their flattest.
    const double needed = FigureHeightMm(Panels(9), {180, 50.0, std::nullopt});
    EXPECT_GT(needed, 50.0);
    EXPECT_LE(needed, FigureHeightMm(Panels(9), {}));
}

}  // namespace
