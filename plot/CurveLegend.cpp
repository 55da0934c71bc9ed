/*
 * Lays out and paints a plot's legend. LayOutLegend first gathers the drawn curves into groups by
 * heading and merges neighbouring groups that have no heading. It then places each group's heading
 * and entries, row by row in equal-width columns, wrapping text with Wrap. It stops with a "more"
 * note once a row no longer fits. The Legend it returns holds only rectangles and lines of text,
 * so PaintLegend just draws them, using the line height from the style; the same style must be
 * passed to both.
 */
#include "plot/CurveLegend.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

// The stroke's length and the gap after it are width that no text can use, both in the column sums
// and in the test for an area that is too narrow.
constexpr double kSampleLength = 22.0;
constexpr double kSampleGap = 6.0;
constexpr double kEntryGap = 10.0;  // between columns

// The label broken into lines no wider than `width`: at spaces, and inside a word only where
// the word alone is wider.
QStringList Wrap(const QString& label, double width, const QFontMetricsF& metrics) {
    QStringList lines;
    QString line;
    for (const QString& word : label.split(u' ')) {
        // Greedy: a word joins the current line whenever the joined text still fits.
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        // The word does not fit beside what is already there, so that line is closed. The word
        // starts a new line and is split character by character where even it alone is too wide.
        // Its last piece stays open so that the next word can join it; at a width of five
        // characters, "abcdefgh" gives "abcde" and leaves "fgh" open.
        if (!line.isEmpty()) lines << line;
        line.clear();
        for (const QChar c : word) {
            // A character always goes onto an empty line, so each line holds at least one
            // character even when a single character is wider than `width`.
            if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
                lines << line;
                line.clear();
            }
            line += c;
        }
    }
    // An empty label still gives one empty line, so every entry and heading is at least one line
    // tall.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

// LayOutLegend takes the widest of these widths in a group to decide how many columns fit; 2
// pixels of slack are added to the measured text.
double LegendEntryWidth(const QString& label, const PlotStyle& style) {
    return kSampleLength + kSampleGap + QFontMetricsF(PlotFont(style)).horizontalAdvance(label) + 2.0;
}

Legend LayOutLegend(const std::vector<PlotCurve>& curves, const QRectF& area, const PlotStyle& style) {
    // The curves with an entry, gathered by heading: each group where its first curve is.
    std::vector<std::vector<std::size_t>> groups;
    std::vector<QString> headings;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // With legendNewestFirst the loop runs over the curves backwards, so later curves come
        // first and their headings' groups are created first.
        const std::size_t n = style.legendNewestFirst ? curves.size() - 1 - i : i;
        if (curves[n].faded) continue;
        const QString& heading = curves[n].legendHeading;
        const auto group = std::find(headings.begin(), headings.end(), heading);
        // A curve with no heading never joins an earlier group: it gets a group of its own, merged
        // below only with neighbours that also have no heading. A named heading collects all of
        // its curves into the group of its first curve, wherever the others stand.
        if (heading.isEmpty() || group == headings.end()) {
            groups.push_back({n});
            headings.push_back(heading);
        } else {
            groups[static_cast<std::size_t>(group - headings.begin())].push_back(n);
        }
    }
    // Curves without a heading that follow one another share their columns.
    for (std::size_t g = 1; g < groups.size();) {
        if (headings[g].isEmpty() && headings[g - 1].isEmpty()) {
            groups[g - 1].insert(groups[g - 1].end(), groups[g].begin(), groups[g].end());
            // g is not advanced after an erase, so a third group without a heading in a row merges
            // as well.
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(g));
            headings.erase(headings.begin() + static_cast<std::ptrdiff_t>(g));
        } else {
            ++g;
        }
    }

    Legend legend;
    // When the area is too narrow even for the stroke and the gap, the result is an empty legend
    // with height 0 and nothing counted as hidden.
    if (groups.empty() || area.width() <= kSampleLength + kSampleGap) return legend;
    const QFontMetricsF metrics(PlotFont(style));
    const double line = LineHeight(style);
    // A curve under a heading shows only legendOwn, the part of its label not already written in
    // the heading.
    auto entryText = [&](std::size_t n) {
        return curves[n].legendHeading.isEmpty() ? curves[n].label : curves[n].legendOwn;
    };
    // remaining counts the entries not yet placed; it becomes `hidden` when a row does not fit.
    std::size_t remaining = 0;
    for (const auto& group : groups) remaining += group.size();

    double y = area.top();
    // Stops at a row that does not fit, with the note of how many are left.
    auto noRoom = [&](double needed) {
        // Returns false when `needed` more height fits below y. Otherwise it records the hidden
        // count and puts the note on the line at y; earlier checks kept room for that line.
        if (y + needed <= area.bottom()) return false;
        legend.hidden = remaining;
        legend.more = QRectF(area.left(), y, area.width(), line);
        legend.height = y + line - area.top();
        return true;
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<std::size_t>& members = groups[g];
        int heading = -1;
        if (!headings[g].isEmpty()) {
            LegendHeading title;
            title.lines = Wrap(headings[g], area.width(), metrics);
            title.text = QRectF(area.left(), y, area.width(), line * static_cast<double>(title.lines.size()));
            // A heading is placed only if it, one line of entries and the note's line all fit, so
            // no heading is left alone at the bottom.
            if (noRoom(title.text.height() + 2 * line)) return legend;
            legend.headings.push_back(title);
            heading = static_cast<int>(legend.headings.size()) - 1;
            y += title.text.height();
        }
        double widest = 0.0;
        for (std::size_t n : members) widest = std::max(widest, LegendEntryWidth(entryText(n), style));
        // The number of columns is how many of the widest entry, each followed by a gap, fit in
        // the width plus one gap, clamped to between 1 and the group's size. Example: width 300
        // and widest 90 give 310 / 100, so 3 columns.
        const std::size_t columns = std::clamp<std::size_t>(
            static_cast<std::size_t>((area.width() + kEntryGap) / (widest + kEntryGap)), 1, members.size());
        // Columns share the width evenly once the gaps between them are taken out. Continuing the
        // example, (300 - 20) / 3 gives 93.3 per column, and textWidth is 93.3 - 28 = 65.3.
        const double columnWidth =
            (area.width() - kEntryGap * static_cast<double>(columns - 1)) / static_cast<double>(columns);
        const double textWidth = columnWidth - kSampleLength - kSampleGap;
        for (std::size_t first = 0; first < members.size(); first += columns) {
            std::vector<LegendEntry> row;
            double rowHeight = 0.0;
            for (std::size_t c = 0; c < columns && first + c < members.size(); ++c) {
                const std::size_t n = members[first + c];
                LegendEntry entry;
                entry.curve = n;
                entry.heading = heading;
                // The colour index is the curve's own colour when set (0 or above), else its
                // position n among all curves, the same rule CurvePlot uses when drawing.
                entry.colour = CurveColour(style, curves[n].colour >= 0 ? static_cast<std::size_t>(curves[n].colour) : n);
                entry.weight = curves[n].weight;
                // Wrapped to the column's text width, so a label may still break into several
                // lines.
                entry.lines = Wrap(entryText(n), textWidth, metrics);
                const double left = area.left() + static_cast<double>(c) * (columnWidth + kEntryGap);
                const double height = line * static_cast<double>(entry.lines.size());
                entry.sample = QRectF(left, y, kSampleLength, line);
                entry.text = QRectF(left + kSampleLength + kSampleGap, y, textWidth, height);
                // A row is as tall as its entry with the most lines.
                rowHeight = std::max(rowHeight, height);
                row.push_back(std::move(entry));
            }
            // Room for this row, and for the note of what follows if it is not the last.
            const bool last = g + 1 == groups.size() && first + columns >= members.size();
            // A row that does not fit is dropped whole; rows are never split.
            if (noRoom(rowHeight + (last ? 0.0 : line))) return legend;
            remaining -= row.size();
            for (LegendEntry& entry : row) legend.entries.push_back(std::move(entry));
            // Rows are 2 pixels apart.
            y += rowHeight + 2.0;
        }
    }
    // Every entry was placed; the height includes the 2-pixel gap after the last row.
    legend.height = y - area.top();
    return legend;
}

// Draws only what LayOutLegend placed, taking the line height from `style`, which must be the
// style the layout used so that lines land in their rectangles.
void PaintLegend(QPainter& painter, const Legend& legend, const PlotStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(PlotFont(style));
    const double line = LineHeight(style);
    painter.setPen(style.text);
    for (const LegendHeading& heading : legend.headings) {
        for (int i = 0; i < heading.lines.size(); ++i) {
            // Lines are stacked at multiples of the line height from the top of the rectangle, as
            // the layout sized it.
            painter.drawText(QRectF(heading.text.left(), heading.text.top() + line * i, heading.text.width() + 1, line),
                             Qt::AlignLeft | Qt::AlignVCenter, heading.lines[i]);
        }
    }
    for (const LegendEntry& entry : legend.entries) {
        // The stroke is 1.9 times the curve's weight, with weights under 1 raised to 1; a weight
        // of 2 gives a 3.8-pixel stroke.
        painter.setPen(CurvePen(entry.colour, std::max(entry.weight, 1.0) * 1.9));
        // Centred on the entry's first line of text.
        const double middle = entry.sample.top() + line / 2;
        painter.drawLine(QPointF(entry.sample.left(), middle), QPointF(entry.sample.right(), middle));
        painter.setPen(style.text);
        for (int i = 0; i < entry.lines.size(); ++i) {
            painter.drawText(QRectF(entry.text.left(), entry.text.top() + line * i, entry.text.width() + 1, line),
                             Qt::AlignLeft | Qt::AlignVCenter, entry.lines[i]);
        }
    }
    if (legend.hidden > 0) {
        painter.setPen(style.text);
        // legendMore is a format whose %1 receives the hidden count.
        painter.drawText(legend.more, Qt::AlignLeft | Qt::AlignVCenter, style.legendMore.arg(legend.hidden));
    }
    painter.restore();
}

}  // namespace plot
