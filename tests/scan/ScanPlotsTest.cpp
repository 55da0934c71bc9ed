#include "scan/ScanPlots.h"
#include "tests/scan/PlotTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

namespace {

using namespace scan;

// Summaries of every set of a grid: 51 compositions, a curve of its own for each set.
std::vector<SetSummary> Summaries(const ScanGrid& grid) {
    std::vector<SetSummary> summaries;
    const std::size_t values = SummarizedValues(grid).size();
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        SetSummary summary;
        summary.set = set;
        for (int k = 0; k <= 50; ++k) {
            CompositionSummary c;
            c.xc = k / 50.0;
            const double mean = 100.0 / (1.0 + std::exp(-(c.xc - 0.2 - 0.01 * static_cast<double>(set)) * 20.0));
            c.values.assign(values, SampleSummary{3, mean, 1.0, 0.6, mean - 2.0, mean + 2.0});
            summary.compositions.push_back(c);
        }
        summaries.push_back(summary);
    }
    return summaries;
}

struct SvgText {
    double size;  // font size in the SVG's units
    std::string text;
};

// The SVG's declared width in millimetres, its width in its own units, and its texts in order.
struct Svg {
    double widthMm = 0;
    double widthUnits = 0;
    std::vector<SvgText> texts;
    std::string title;
    double PointsPerUnit() const { return widthMm / widthUnits / 25.4 * 72.0; }
    // Every text, one space between: a label wrapped over lines reads as one.
    std::string Joined() const {
        std::string all;
        for (const SvgText& t : texts) all += t.text + " ";
        return all;
    }
    std::size_t Count(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(texts.begin(), texts.end(), [&](const SvgText& t) { return t.text == text; }));
    }
};

Svg ReadSvg(const std::filesystem::path& path) {
    const std::string svg = ReadFile(path);
    Svg read;
    std::smatch m;
    if (std::regex_search(svg, m, std::regex(R"re(<svg width="([0-9.]+)mm" height="[0-9.]+mm"\s*viewBox="0 0 ([0-9.]+) )re"))) {
        read.widthMm = std::stod(m[1]);
        read.widthUnits = std::stod(m[2]);
    }
    if (std::regex_search(svg, m, std::regex("<title>([^<]*)</title>"))) read.title = m[1];
    const std::regex text(R"re(<text [^>]*font-size="([0-9.]+)"[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
        read.texts.push_back({std::stod((*it)[1]), (*it)[2]});
    }
    return read;
}

// 48 sets over three parameters: a panel for each of dx (4), vld_dppc (4) by colour, xcrit (3)
// by line; every set named once, no legend cut, no text under 7 pt at the declared size.
TEST(ScanPlotsTest, FortyEightSetsInPanelsEachNamedWithReadableText) {
    StartPlotApplication();
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 100\ndx = [3, 5, 7, 9]\nxcrit = [0.30, 0.35, 0.40]\n"
                                        "vld_dppc = [1.1, 1.2, 1.3, 1.4]\nreplicates = 3\n", "grid.toml");
    ASSERT_EQ(grid.SetCount(), 48);
    ScratchDirectory dir;
    WriteScanPlots(dir.Path(), grid, Summaries(grid));
    for (const char* name : {"mXLo", "AveMolVol"}) {
        SCOPED_TRACE(name);
        const Svg svg = ReadSvg(dir / (std::string(name) + ".svg"));
        EXPECT_EQ(svg.widthMm, 180.0);
        ASSERT_GT(svg.widthUnits, 0.0);
        ASSERT_GT(svg.texts.size(), 20u);
        for (const SvgText& t : svg.texts) EXPECT_GE(t.size * svg.PointsPerUnit(), 7.0) << t.text;

        std::vector<std::string> panels;
        for (const SvgText& t : svg.texts) {
            if (std::regex_match(t.text, std::regex("dx = [0-9]+"))) panels.push_back(t.text);
        }
        EXPECT_EQ(panels, (std::vector<std::string>{"dx = 3", "dx = 5", "dx = 7", "dx = 9"}));
        for (const char* xcrit : {"0.3", "0.35", "0.4"}) {
            for (const char* vld : {"1.1", "1.2", "1.3", "1.4"}) {
                const std::string label = std::string("xcrit = ") + xcrit + "; vld_dppc = " + vld;
                EXPECT_EQ(svg.Count(label), 1u) << label;
            }
        }
        for (const SvgText& t : svg.texts) {
            EXPECT_EQ(t.text.find("more"), std::string::npos) << t.text;
            EXPECT_EQ(t.text.find("\u2026"), std::string::npos) << t.text;
        }
        const QImage png(QString::fromStdString((dir / (std::string(name) + ".png")).string()));
        EXPECT_EQ(png.width(), 2126) << "180 mm at 300 dpi";
        EXPECT_EQ(png.dotsPerMeterX(), 11811);
    }
    EXPECT_NE(ReadFile(dir / "mXLo.svg").find("Fixed: nx = 100, ny = 100, dy = 5, vlo_dppc = 1.2, vld_chol = 0.63, "
                                              "vlo_chol = 0.66. Generator original. n = 3 replicates per set"),
              std::string::npos);
}

// Sets whose curves coincide exactly are drawn once and named together; the grid's choice of
// panels and size is followed; picture mode draws error bars and says so.
TEST(ScanPlotsTest, CoincidingSetsAreNamedTogetherAndTheGridsChoiceIsFollowed) {
    StartPlotApplication();
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 100\ndx = [3, 5]\nxcrit = [0.30, 0.35, 0.40, 0.45]\n"
                                        "[plot]\nfacet = \"dx\"\nwidth_mm = 88\ndpi = 100\n", "grid.toml");
    std::vector<SetSummary> summaries = Summaries(grid);
    // dx = 3: xcrit 0.3, 0.35 and 0.4 give one curve, as a common lattice can.
    summaries[1].compositions = summaries[0].compositions;
    summaries[2].compositions = summaries[0].compositions;
    ScratchDirectory dir;
    WriteScanPlots(dir.Path(), grid, summaries);
    const Svg svg = ReadSvg(dir / "mXLo.svg");
    EXPECT_EQ(svg.widthMm, 88.0);
    EXPECT_EQ(svg.Count("dx = 3"), 1u);
    EXPECT_EQ(svg.Count("dx = 5"), 1u);
    EXPECT_NE(svg.Joined().find(" xcrit = 0.3, 0.35, 0.4 dx = 5 "), std::string::npos)
        << "the panel of dx = 3 names the curve drawn for three sets (its label wrapped in the legend): " << svg.Joined();
    for (const char* xcrit : {"0.3", "0.35", "0.4", "0.45"}) EXPECT_EQ(svg.Count(std::string("xcrit = ") + xcrit), 1u) << xcrit;
    EXPECT_NE(ReadFile(dir / "mXLo.svg").find("Curves that coincide exactly are drawn once"), std::string::npos);
    for (const SvgText& t : svg.texts) EXPECT_GE(t.size * svg.PointsPerUnit(), 7.0) << t.text;
    EXPECT_EQ(QImage(QString::fromStdString((dir / "mXLo.png").string())).width(), 346) << "88 mm at 100 dpi";

    const ScanGrid picture = ParseScanGrid("mode = \"picture\"\nnx = 100\nny = 100\nxchol = [0.2, 0.3, 0.4]\n"
                                           "dx = [3, 5]\n", "picture.toml");
    std::vector<SetSummary> points = Summaries(picture);
    for (SetSummary& s : points) s.compositions.resize(1);
    ScratchDirectory pictureDir;
    WriteScanPlots(pictureDir.Path(), picture, points);
    const Svg pictureSvg = ReadSvg(pictureDir / "mXLo.svg");
    EXPECT_EQ(pictureSvg.title, "Molecules in Lo at each set's composition (mean, 95 % error bars)");
    EXPECT_EQ(pictureSvg.Count("dx = 3"), 1u) << "the sets of one dx are one series of points";
    EXPECT_EQ(pictureSvg.Count("dx = 5"), 1u);

    // A scan whose every unit failed still gets its (empty) plots.
    ScratchDirectory emptyDir;
    WriteScanPlots(emptyDir.Path(), grid, {});
    EXPECT_EQ(ReadSvg(emptyDir / "mXLo.svg").widthMm, 88.0);
}

// The caption names the curves that lie inside each other's bands at every composition, and
// only those: dx = 3 and 5 differ by less than their bands, dx = 7 lies far off.
TEST(ScanPlotsTest, TheCaptionNamesCurvesThatCannotBeToldApart) {
    StartPlotApplication();
    const ScanGrid grid = ParseScanGrid("nx = 100\nny = 100\ndx = [3, 5, 7]\nreplicates = 3\n", "grid.toml");
    std::vector<SetSummary> summaries = Summaries(grid);
    summaries[1].compositions = summaries[0].compositions;
    for (CompositionSummary& c : summaries[1].compositions) {
        for (SampleSummary& s : c.values) s.mean += 1.0, s.ciLow += 1.0, s.ciHigh += 1.0;
    }
    ScratchDirectory dir;
    WriteScanPlots(dir.Path(), grid, summaries);
    const std::string svg = ReadFile(dir / "mXLo.svg");
    EXPECT_NE(svg.find("Cannot be told apart, each inside the others' 95 % bands at every composition: dx = 3 and dx = 5.</desc>"),
              std::string::npos) << svg.substr(0, 2000);
    EXPECT_EQ(svg.find("dx = 7."), std::string::npos);
    // The caption's text is drawn whole, wrapped.
    EXPECT_NE(ReadSvg(dir / "mXLo.svg").Joined().find("told apart"), std::string::npos);
}

}  // namespace
