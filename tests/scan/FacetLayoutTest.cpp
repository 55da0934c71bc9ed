#include "plot/FacetLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace plot;

Dimension Named(const char* name, std::size_t count) {
    Dimension dimension{name, {}};
    for (std::size_t v = 0; v < count; ++v) dimension.values.push_back(QString::number(v));
    return dimension;
}

// The rule and the user's choice, case by case: dimensions given by their number of values.
TEST(FacetLayoutTest, TheRuleChoosesPanelsColoursAndLinesFromWhatVaries) {
    struct Case {
        const char* what;
        std::vector<std::size_t> counts;
        EncodingChoice chosen;
        std::vector<std::size_t> facets;
        std::optional<std::size_t> colour;
        std::optional<std::size_t> line;
    };
    const Case cases[] = {
        {"a handful of curves share one panel", {2, 3}, {}, {}, std::nullopt, std::nullopt},
        {"a lone parameter of up to ten values is coloured", {9}, {}, {}, 0, std::nullopt},
        {"a lone parameter of more has a panel per value", {20}, {}, {0}, std::nullopt, std::nullopt},
        {"most values to panels, next to colour, then line", {3, 4, 4}, {}, {1}, 2, 0},
        {"the panels take the most values, whatever their number", {20, 3}, {}, {0}, 1, std::nullopt},
        {"too many values for colour and line: it divides the panels too", {20, 15, 2}, {}, {0, 1}, 2, std::nullopt},
        {"what is left after the line divides the panels", {3, 3, 3, 2}, {}, {0, 3}, 1, 2},
        {"the user's choice comes first, even for few curves", {2, 3}, {.facet = 0, .colour = {}, .line = {}}, {0}, 1, std::nullopt},
        {"a chosen colour leaves panels to the rule", {4, 4, 3}, {.facet = {}, .colour = 0, .line = {}}, {1}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Dimension> dimensions;
        std::size_t curves = 1;
        for (std::size_t count : c.counts) {
            dimensions.push_back(Named("d", count));
            curves *= count;
        }
        const Encoding encoding = ChooseEncoding(dimensions, curves, c.chosen);
        EXPECT_EQ(encoding.facets, c.facets);
        EXPECT_EQ(encoding.colour, c.colour);
        EXPECT_EQ(encoding.line, c.line);
    }
}

// Curves that coincide exactly are drawn once and labelled with all of theirs, compactly when
// they are every combination of their values; a NaN interval coincides with a NaN interval.
TEST(FacetLayoutTest, CoincidingCurvesAreDrawnOnceWithAllTheirLabels) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Dimension> dimensions = {{"dx", {"3", "5"}}, {"xcrit", {"0.3", "0.35", "0.4"}}};
    const auto curve = [&](std::size_t dx, std::size_t xcrit, double y) {
        return Curve{{dx, xcrit}, {0.0, 0.5}, {y, y + 1}, {y - 1, none}, {y + 1, none}};
    };
    // dx = 3: xcrit 0.3 and 0.35 alike; dx = 5: xcrit 0.3 and 0.4 alike with 0.35 of dx = 3.
    const std::vector<Curve> curves = {curve(0, 0, 10), curve(0, 1, 10), curve(0, 2, 20),
                                       curve(1, 0, 30), curve(1, 1, 40), curve(1, 2, 30)};
    // One panel, a colour per curve: its legend is the key.
    const Faceting one = LayOutPanels(dimensions, curves, ChooseEncoding(dimensions, 6, {}));
    ASSERT_EQ(one.panels.size(), 1u);
    std::vector<QString> labels;
    for (const FigureSeries& s : one.key) labels.push_back(s.label);
    EXPECT_EQ(labels, (std::vector<QString>{"dx = 3; xcrit = 0.3, 0.35", "dx = 3; xcrit = 0.4", "dx = 5; xcrit = 0.3, 0.4",
                                            "dx = 5; xcrit = 0.35"}));
    ASSERT_EQ(one.panels[0].series.size(), 4u);
    EXPECT_EQ(one.panels[0].series[0].y, (std::vector<double>{10, 11}));
    EXPECT_EQ(one.panels[0].series[3].colour, one.key[3].colour);

    // Faceted by dx and coloured by xcrit: the key names each colour once, and a panel labels
    // only the curve it draws for several.
    const Faceting faceted = LayOutPanels(dimensions, curves, Encoding{{0}, 1, std::nullopt});
    ASSERT_EQ(faceted.panels.size(), 2u);
    ASSERT_EQ(faceted.key.size(), 3u);
    EXPECT_EQ(faceted.key[1].label, "xcrit = 0.35");
    EXPECT_EQ(faceted.key[1].colour, 1u);
    EXPECT_EQ(faceted.panels[0].title, "dx = 3");
    ASSERT_EQ(faceted.panels[0].series.size(), 2u);
    EXPECT_EQ(faceted.panels[0].series[0].label, "xcrit = 0.3, 0.35");
    EXPECT_EQ(faceted.panels[0].series[1].label, "");
    EXPECT_EQ(faceted.panels[0].series[1].colour, 2u);
    EXPECT_EQ(faceted.panels[1].series.size(), 2u) << "curves of different panels never merge";

    // Alike curves that are not every combination of their values are each named.
    const std::vector<Curve> diagonal = {curve(0, 0, 10), curve(1, 1, 10), curve(0, 1, 50), curve(1, 0, 60)};
    const Faceting panel = LayOutPanels(dimensions, diagonal, Encoding{});
    ASSERT_EQ(panel.key.size(), 3u);
    EXPECT_EQ(panel.key[0].label, "dx = 3; xcrit = 0.3 | dx = 5; xcrit = 0.35");
}

// Curves of a panel each inside the other's band at every x cannot be told apart: a group of
// them all alike is named once with its panel; a chain (a like b, b like c, not a and c) pair by
// pair. A curve outside at one x, or without a band, is not alike; an x where both lack a value
// does not count.
TEST(FacetLayoutTest, CurvesInsideEachOthersBandsAreNamedAsAlike) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Dimension> dimensions = {{"dx", {"3", "5"}}, {"xcrit", {"0.3", "0.35", "0.4"}}};
    const auto curve = [&](std::size_t dx, std::size_t xcrit, std::vector<double> y, double half) {
        Curve c{{dx, xcrit}, {0.0, 0.25, 0.5}, y, {}, {}};
        for (double v : y) {
            c.low.push_back(v - half);
            c.high.push_back(v + half);
        }
        return c;
    };
    const std::vector<Curve> curves = {
        curve(0, 0, {10, 20, 30}, 2), curve(0, 1, {11, 21, 31}, 2), curve(0, 2, {12.5, 22.5, 32.5}, 2),  // a chain
        curve(1, 0, {10, 20, 30}, 2), curve(1, 1, {10.5, 20.5, 30.5}, 2), curve(1, 2, {11, 21, 31}, 2),   // all alike
    };
    const Faceting faceted = LayOutPanels(dimensions, curves, Encoding{{0}, 1, std::nullopt});
    EXPECT_EQ(faceted.alike, (std::vector<QString>{"xcrit = 0.3 and xcrit = 0.35 (dx = 3)", "xcrit = 0.35 and xcrit = 0.4 (dx = 3)",
                                                   "xcrit = 0.3, xcrit = 0.35 and xcrit = 0.4 (dx = 5)"}));

    // One panel: labels of two parameters in parentheses, no panel named.
    const std::vector<Curve> apart = {
        curve(0, 0, {10, 20, 30}, 2),
        curve(0, 1, {10, 20, 35}, 2),                          // outside at the last x
        curve(0, 2, {10.5, 20.5, 30.5}, none),                 // no band
        curve(1, 0, {10, none, 30}, 2), curve(1, 1, {10.5, none, 30.5}, 2),  // alike where they have values
    };
    const Faceting one = LayOutPanels(dimensions, apart, Encoding{});
    EXPECT_EQ(one.alike, (std::vector<QString>{"(dx = 5; xcrit = 0.3) and (dx = 5; xcrit = 0.35)"}));

    // Curves that coincide are drawn once, so they are not named as alike.
    const Faceting same = LayOutPanels(dimensions, {curve(0, 0, {1, 2, 3}, 1), curve(0, 1, {1, 2, 3}, 1)}, Encoding{});
    EXPECT_TRUE(same.alike.empty());
}

}  // namespace
