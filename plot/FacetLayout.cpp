/*
 * Decides how curves, each placed at one value of every dimension, are split into panels and told
 * apart by colour and dash, then builds those panels. ChooseEncoding gives the dimensions to
 * facets, colour and line, keeping the caller's choices. LayOutPanels numbers the panels from the
 * curves' facet values and merges curves with identical data into one series. It labels series by
 * the dimensions not used as facets and builds a shared key when colour and dash alone identify
 * curves. It also lists groups of curves that lie inside each other's intervals.
 */
#include "plot/FacetLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace plot {

namespace {

// The sequences must have equal length and equal elements, with two NaNs counted as equal, so gaps
// in the same places still match.
bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); });
}

// Only the data is compared (x, y and both bounds); the curves' dimension values are not.
bool Coincide(const Curve& a, const Curve& b) {
    return SameValues(a.x, b.x) && SameValues(a.y, b.y) && SameValues(a.low, b.low) && SameValues(a.high, b.high);
}

// Example: name "dx" with values "3" and "5", and indexes {1}, gives "dx = 5".
QString ValueText(const Dimension& dimension, const std::vector<std::size_t>& values) {
    QStringList shown;
    for (std::size_t v : values) shown << dimension.values[v];
    return dimension.name + " = " + shown.join(", ");
}

// "xcrit = 0.3, 0.35; dx = 5" when the curves are every combination of those values, else each
// curve's values, "dx = 3; xcrit = 0.3 | dx = 5; xcrit = 0.35".
QString GroupLabel(const std::vector<Dimension>& dimensions, const std::vector<std::size_t>& labelled,
                   const std::vector<const Curve*>& members) {
    QStringList parts;
    std::size_t combinations = 1;
    // For each labelled dimension the distinct values among the members are gathered. When the
    // product of their counts equals the number of members, one combined label is used: two curves
    // at dx 5 with xcrit 0.3 and 0.35 give 1 × 2 = 2.
    for (std::size_t d : labelled) {
        std::set<std::size_t> values;
        for (const Curve* c : members) values.insert(c->at[d]);
        combinations *= values.size();
        parts << ValueText(dimensions[d], {values.begin(), values.end()});
    }
    if (combinations == members.size()) return parts.join("; ");
    // Otherwise each member is spelled out. Curves at (dx 3, xcrit 0.3) and (dx 5, xcrit 0.35)
    // give 2 × 2 = 4, which is not 2, so they are joined with " | ".
    QStringList each;
    for (const Curve* c : members) {
        QStringList own;
        for (std::size_t d : labelled) own << ValueText(dimensions[d], {c->at[d]});
        each << own.join("; ");
    }
    return each.join(" | ");
}

// The same test as BandRuns: point i has an interval only when both bounds exist there and are
// finite.
bool Banded(const Curve& c, std::size_t i) {
    return i < c.low.size() && i < c.high.size() && std::isfinite(c.low[i]) && std::isfinite(c.high[i]);
}

// Each curve inside the other's interval wherever either has a value, at one x at least.
bool InsideEachOthersBands(const Curve& a, const Curve& b) {
    // Only curves on identical x values, with a y for every x, are compared.
    if (!SameValues(a.x, b.x) || a.y.size() != a.x.size() || b.y.size() != b.x.size()) return false;
    bool compared = false;
    for (std::size_t i = 0; i < a.x.size(); ++i) {
        const double u = a.y[i], v = b.y[i];
        // Places where both y values are NaN are skipped; one NaN or infinity on its own makes the
        // curves differ.
        if (std::isnan(u) && std::isnan(v)) continue;
        if (!std::isfinite(u) || !std::isfinite(v) || !Banded(a, i) || !Banded(b, i)) return false;
        // Each y must fall within the other curve's closed interval.
        if (u < b.low[i] || u > b.high[i] || v < a.low[i] || v > a.high[i]) return false;
        compared = true;
    }
    // False when every place was skipped, as with two curves that are NaN throughout.
    return compared;
}

// "a, b and c", each part in parentheses when it has parts of its own.
QString Listed(const QStringList& labels) {
    QStringList shown;
    // Labels that are themselves lists (containing ';' or '|') are put in parentheses: "a" and "b;
    // c" give "a and (b; c)". NameAlike passes at least two labels.
    for (const QString& label : labels) shown << (label.contains(';') || label.contains('|') ? "(" + label + ")" : label);
    const QString last = shown.takeLast();
    return shown.isEmpty() ? last : shown.join(", ") + " and " + last;
}

// The groups of `labels` (of a panel's curves drawn apart) that cannot be told apart, as text.
void NameAlike(const std::vector<const Curve*>& curves, const QStringList& labels, const QString& panel,
               std::vector<QString>& alike) {
    const std::size_t n = curves.size();
    // like is a symmetric n × n table of InsideEachOthersBands, false on the diagonal.
    std::vector<std::vector<bool>> like(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) like[i][j] = like[j][i] = InsideEachOthersBands(*curves[i], *curves[j]);
    }
    const auto name = [&](const std::vector<std::size_t>& members) {
        QStringList parts;
        for (std::size_t m : members) parts << labels[static_cast<qsizetype>(m)];
        // Each group is named once, with the panel's title in parentheses when it has one.
        alike.push_back(Listed(parts) + (panel.isEmpty() ? QString() : " (" + panel + ")"));
    };
    // Each alike pair not yet named starts a group, which takes every later curve alike with all
    // of its members: every group is alike pairwise, and every alike pair is in one.
    std::vector<std::vector<bool>> named(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // A pair already inside a named group is skipped, yet a curve can still appear in
            // several groups: with a like b, a like c and b unlike c, both {a, b} and {a, c} are
            // named.
            if (!like[i][j] || named[i][j]) continue;
            std::vector<std::size_t> group{i, j};
            // Later curves are tried greedily in index order, so which group forms depends on that
            // order.
            for (std::size_t k = j + 1; k < n; ++k) {
                if (std::all_of(group.begin(), group.end(), [&](std::size_t m) { return like[m][k]; })) group.push_back(k);
            }
            for (std::size_t a : group) {
                for (std::size_t b : group) named[a][b] = true;
            }
            name(group);
        }
    }
}

}  // namespace

// Roles the caller chose are kept as given; the remaining dimensions fill facets, colour and line,
// the ones with the most values first.
Encoding ChooseEncoding(const std::vector<Dimension>& dimensions, std::size_t curves, const EncodingChoice& chosen) {
    Encoding encoding;
    if (chosen.facet) encoding.facets.push_back(*chosen.facet);
    encoding.colour = chosen.colour;
    encoding.line = chosen.line;
    const bool nothingChosen = !chosen.facet && !chosen.colour && !chosen.line;
    // With no choices and at most kMostCurvesInOnePanel curves, nothing is encoded: LayOutPanels
    // draws one panel, labels each curve by all its dimensions and turns those labels into the
    // key.
    if (nothingChosen && curves <= kMostCurvesInOnePanel) return encoding;

    std::vector<std::size_t> left;
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
        // Comparing d with an empty optional gives true, so a role that was not chosen excludes
        // nothing.
        if (d != chosen.facet && d != chosen.colour && d != chosen.line) left.push_back(d);
    }
    // Stable, so dimensions with the same number of values keep their index order.
    std::stable_sort(left.begin(), left.end(), [&](std::size_t a, std::size_t b) {
        return dimensions[a].values.size() > dimensions[b].values.size();
    });
    // Takes the first dimension left with at most `most` values.
    const auto take = [&](std::size_t most) -> std::optional<std::size_t> {
        const auto found = std::find_if(left.begin(), left.end(), [&](std::size_t d) { return dimensions[d].values.size() <= most; });
        if (found == left.end()) return std::nullopt;
        const std::size_t d = *found;
        left.erase(found);
        return d;
    };
    // With nothing chosen, a single remaining dimension that fits in the colours becomes the
    // colour rather than a facet, leaving one panel.
    const bool loneColoured = nothingChosen && left.size() == 1 && dimensions[left.front()].values.size() <= kMostValuesAsColours;
    // Otherwise, when no facet was chosen, the dimension with the most values becomes the first
    // facet.
    if (!chosen.facet && !loneColoured && !left.empty()) {
        encoding.facets.push_back(left.front());
        left.erase(left.begin());
    }
    // Colour picks before line, so a dimension within both limits goes to colour; each takes the
    // largest remaining dimension within its limit.
    if (!encoding.colour) encoding.colour = take(kMostValuesAsColours);
    if (!encoding.line) encoding.line = take(kMostValuesAsLines);
    // Dimensions that no role took become further facets, in index order, after the first.
    std::sort(left.begin(), left.end());
    encoding.facets.insert(encoding.facets.end(), left.begin(), left.end());
    return encoding;
}

Faceting LayOutPanels(const std::vector<Dimension>& dimensions, const std::vector<Curve>& curves, const Encoding& encoding) {
    // labelled holds every dimension that is not a facet, including those on colour and line;
    // their values name the series.
    std::vector<std::size_t> labelled;
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
        if (std::find(encoding.facets.begin(), encoding.facets.end(), d) == encoding.facets.end()) labelled.push_back(d);
    }
    // keyed holds when colour or line is set and every labelled dimension is one of them; within a
    // panel, style then tells curves apart and one shared key can name them.
    const bool keyed = (encoding.colour || encoding.line) &&
                       std::all_of(labelled.begin(), labelled.end(), [&](std::size_t d) { return d == encoding.colour || d == encoding.line; });
    // Series are drawn sorted by colour index, then by dash index.
    const auto order = [](const FigureSeries& a, const FigureSeries& b) {
        return a.colour != b.colour ? a.colour < b.colour : a.dash < b.dash;
    };
    Faceting faceting;
    // The curves of each panel, panels numbered as nested loops over the facets' values.
    std::map<std::size_t, std::vector<const Curve*>> panelCurves;
    std::map<std::pair<std::size_t, std::size_t>, const Curve*> styles;
    for (const Curve& curve : curves) {
        std::size_t panel = 0;
        // Mixed-radix number. With facets of 3 and 4 values, a curve at (2, 1) gives 2 × 4 + 1 =
        // 9, so the map orders panels as nested loops with the first facet outermost.
        for (std::size_t d : encoding.facets) panel = panel * dimensions[d].values.size() + curve.at[d];
        panelCurves[panel].push_back(&curve);
        // The first curve seen for each (colour, dash) pair stands for it in the key; a role that
        // is not set counts as 0.
        if (keyed) styles.try_emplace({encoding.colour ? curve.at[*encoding.colour] : 0, encoding.line ? curve.at[*encoding.line] : 0}, &curve);
    }
    for (const auto& [style, curve] : styles) {
        FigureSeries entry;
        // With keyed, the label names only the colour and line values of that one curve.
        entry.label = GroupLabel(dimensions, labelled, {curve});
        entry.colour = style.first;
        entry.dash = style.second;
        faceting.key.push_back(entry);
    }
    for (const auto& [number, members] : panelCurves) {
        FigurePanel panel;
        QStringList title;
        // All members share their facet values, so the first curve's values give the title; with
        // no facets the title is empty.
        for (std::size_t d : encoding.facets) title << ValueText(dimensions[d], {members.front()->at[d]});
        panel.title = title.join("; ");
        std::vector<std::vector<const Curve*>> groups;
        for (const Curve* curve : members) {
            // Curves with identical data are drawn once, and their group's label covers every
            // member.
            const auto same = std::find_if(groups.begin(), groups.end(),
                                           [&](const std::vector<const Curve*>& g) { return Coincide(*g.front(), *curve); });
            if (same != groups.end()) same->push_back(curve);
            else groups.push_back({curve});
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const Curve& first = *groups[g].front();
            FigureSeries series;
            // Under a key, a single curve needs no label of its own; a merged group keeps one
            // because its style shows only its first curve.
            if (!keyed || groups[g].size() > 1) series.label = GroupLabel(dimensions, labelled, groups[g]);
            series.x = first.x;
            series.y = first.y;
            series.low = first.low;
            series.high = first.high;
            // The colour is the value index on the colour dimension; with no colour and no facets
            // it is the group's position in the panel, otherwise 0.
            series.colour = encoding.colour ? first.at[*encoding.colour] : encoding.facets.empty() ? g : 0;
            series.dash = encoding.line ? first.at[*encoding.line] : 0;
            panel.series.push_back(std::move(series));
        }
        std::stable_sort(panel.series.begin(), panel.series.end(), order);
        // Alike groups are looked for only when there are labels to name the curves by.
        if (!labelled.empty()) {
            std::vector<const Curve*> drawn;
            QStringList labels;
            for (const std::vector<const Curve*>& group : groups) {
                drawn.push_back(group.front());
                labels << GroupLabel(dimensions, labelled, group);
            }
            NameAlike(drawn, labels, panel.title, faceting.alike);
        }
        faceting.panels.push_back(std::move(panel));
    }
    // One panel whose curves each have a colour of their own: its legend is the key.
    if (!keyed && encoding.facets.empty() && faceting.panels.size() == 1) {
        for (FigureSeries& series : faceting.panels.front().series) {
            // Each label moves to the key with its series' colour and dash, and is cleared from
            // the series so it is not shown twice.
            faceting.key.push_back({series.label, {}, {}, {}, {}, series.colour, series.dash});
            series.label.clear();
        }
    }
    return faceting;
}

}  // namespace plot
