/*
 * Reads the [plot] table of a grid file into PlotSettings. Each problem goes to the caller's
 * GridProblem callback with the node's source position, and the affected setting stays at its
 * default or is cleared. Keys are read in table order: facet, colour and line resolve to indices
 * of parameters the grid plots, while sizes and dpi are checked against their ranges. Columns
 * waits until after the loop, because its limit depends on the final width. Then line's value
 * count and clashes between roles are checked.
 */
#include "scan/GridPlotTable.h"

#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scan {

namespace {

// Same order as the roles and given arrays in ReadPlotTable: 0 is facet, 1 colour, 2 line.
constexpr std::array<const char*, 3> kRoles = {"facet", "colour", "line"};
constexpr const char* kPlotKeys = "facet, colour, line, columns, width_mm, height_mm and dpi";

std::string Key(std::size_t parameter) { return std::string(kParameters[parameter].gridKey); }

std::string Choices(const ScanGrid& grid) {
    std::string names;
    // The plotted parameters' grid keys in PlottedParameters order, separated by commas, for the
    // list of choices in messages.
    for (std::size_t i : grid.PlottedParameters()) names += (names.empty() ? "" : ", ") + Key(i);
    return names;
}

// What a TOML value is, for messages.
std::string Kind(const toml::node& node) {
    // Texts, whole numbers and booleans show their value, so the message quotes what was written.
    if (node.is_string()) return "the text \"" + *node.value<std::string>() + "\"";
    if (node.is_integer()) return "the whole number " + std::to_string(node.as_integer()->get());
    if (node.is_floating_point()) return FormatPrintf("the number %g", node.as_floating_point()->get());
    if (node.is_boolean()) return node.as_boolean()->get() ? "true" : "false";
    if (node.is_array()) return "a list";
    if (node.is_table()) return "a table";
    // Any node left over is a TOML date, time or date-time.
    return "a date or time";
}

// The parameter a role names, or nothing (the problem is reported).
std::optional<std::size_t> Parameter(const char* role, const toml::node& node, const ScanGrid& grid, const GridProblem& problem) {
    // allowed ends every message from this function: it either lists the choices or says to leave
    // the key out.
    const std::vector<std::size_t> plotted = grid.PlottedParameters();
    const std::string allowed = plotted.empty() ? "none varies in this grid, so leave it out"
                                                : "choose one that varies: " + Choices(grid);
    const std::string shown = std::string("[plot] ") + role;
    // The name is read before the type check but dereferenced only after it.
    const auto name = node.value<std::string>();
    if (!node.is_string()) {
        problem(node.source(), shown + " must be the name of a parameter, not " + Kind(node) + "; " + allowed + ".");
        return std::nullopt;
    }
    const auto known = std::find_if(kParameters.begin(), kParameters.end(),
                                    [&](const ParameterDescriptor& d) { return !d.gridKey.empty() && d.gridKey == *name; });
    const std::string given = shown + " = \"" + *name + "\"";
    if (known == kParameters.end()) {
        problem(node.source(), given + ": no parameter is called \"" + *name + "\"; " + allowed + ".");
        return std::nullopt;
    }
    const std::size_t i = static_cast<std::size_t>(known - kParameters.begin());
    if (std::find(plotted.begin(), plotted.end(), i) == plotted.end()) {
        // A parameter that has several values but is not plotted is reported as the x axis; one
        // with a single value is reported as not varying.
        const std::string why = grid.values[grid.follows[i]].size() > 1
                                    ? " is the plots' x axis in picture mode (the composition of each set)"
                                    : " does not vary in this grid";
        problem(node.source(), given + ": " + *name + why + "; " + allowed + ".");
        return std::nullopt;
    }
    return i;
}

// A number within [low, high] (a whole one when `whole`), or nothing (the problem is reported).
std::optional<double> Number(const char* key, const toml::node& node, bool whole, double low, double high,
                             const char* unit, const GridProblem& problem) {
    // A float is refused where a whole number is wanted, even 300.0, while an integer is accepted
    // where any number is.
    const bool number = node.is_integer() || (!whole && node.is_floating_point());
    // The 0.0 for other kinds is never used, because number is then false.
    const double value = node.is_integer() ? static_cast<double>(node.as_integer()->get())
                                           : node.is_floating_point() ? node.as_floating_point()->get() : 0.0;
    // isfinite refuses the inf and nan that TOML allows as floats.
    if (!number || !std::isfinite(value) || value < low || value > high) {
        problem(node.source(), FormatPrintf("[plot] %s must be %s from %g to %g%s, not %s.", key,
                                            whole ? "a whole number" : "a number", low, high, unit, Kind(node).c_str()));
        return std::nullopt;
    }
    return value;
}

}  // namespace

PlotSettings ReadPlotTable(const toml::node& node, const ScanGrid& grid, const GridProblem& problem) {
    PlotSettings settings;
    const toml::table* table = node.as_table();
    // A plot that is not a table leaves every setting at its PlotSettings default.
    if (!table) {
        problem(node.source(), "plot must be a table, [plot], holding " + std::string(kPlotKeys) + "; not " + Kind(node) + ".");
        return settings;
    }
    // These point into settings, so the role checks below can read and clear facet, colour and
    // line by index.
    std::array<std::optional<std::size_t>*, 3> roles = {&settings.facet, &settings.colour, &settings.line};
    std::array<const toml::node*, 3> given{};
    const toml::node* columnsNode = nullptr;  // checked against the width, wherever that is given
    for (auto&& [key, value] : *table) {
        const std::string_view k = key.str();
        const auto role = std::find(kRoles.begin(), kRoles.end(), k);
        if (role != kRoles.end()) {
            const std::size_t r = static_cast<std::size_t>(role - kRoles.begin());
            *roles[r] = Parameter(kRoles[r], value, grid, problem);
            given[r] = &value;
        } else if (k == "width_mm") {
            if (auto v = Number("width_mm", value, false, kMinPlotWidthMm, kMaxPlotWidthMm, " millimetres", problem)) settings.widthMm = *v;
        } else if (k == "height_mm") {
            if (auto v = Number("height_mm", value, false, kMinPlotHeightMm, kMaxPlotHeightMm, " millimetres", problem)) settings.heightMm = *v;
        } else if (k == "columns") {
            columnsNode = &value;
        } else if (k == "dpi") {
            if (auto v = Number("dpi", value, true, kMinPlotDpi, kMaxPlotDpi, " dots per inch", problem)) settings.dpi = static_cast<int>(*v);
        } else {
            problem(key.source(), "unknown key \"" + std::string(k) + "\" in [plot]; [plot] knows " + kPlotKeys + ".");
        }
    }
    if (columnsNode) {
        // The upper limit on columns comes from the final width, whether given or default. The
        // message adds the narrowest allowed column as the reason.
        const std::size_t most = plot::MostFigureColumns(settings.widthMm);
        const std::string room = FormatPrintf(" (each column at least %g mm wide at width_mm = %g)",
                                              plot::kNarrowestFigureColumnMm, settings.widthMm);
        if (auto v = Number("columns", *columnsNode, true, 1, static_cast<double>(most), room.c_str(), problem)) {
            settings.columns = static_cast<std::size_t>(*v);
        }
    }
    // Only a set line reaches here, and then given[2] holds its node. A parameter with more values
    // than there are line styles is refused, and line is cleared.
    if (settings.line && grid.values[grid.follows[*settings.line]].size() > kPlotLineStyles) {
        const std::string name = Key(*settings.line);
        problem(given[2]->source(), "[plot] line = \"" + name + "\": " + name + " has " +
                                        std::to_string(grid.values[grid.follows[*settings.line]].size()) + " values, and the plots "
                                        "have " + std::to_string(kPlotLineStyles) + " line styles; give line a parameter of "
                                        "at most " + std::to_string(kPlotLineStyles) + " values, or show this one by facet or colour.");
        settings.line = std::nullopt;
    }
    // Each role shows a parameter of its own: two that vary together would be one told apart twice.
    for (std::size_t r = 1; r < roles.size(); ++r) {
        for (std::size_t earlier = 0; earlier < r; ++earlier) {
            // A role cleared earlier in this loop is skipped, so it is not reported twice.
            if (!*roles[r] || !*roles[earlier]) continue;
            // DimensionOf ties together parameters that vary together, so two names on one
            // dimension clash just as one name used twice would.
            if (grid.DimensionOf(**roles[r]) != grid.DimensionOf(**roles[earlier])) continue;
            const std::string name = Key(**roles[r]), other = Key(**roles[earlier]);
            // A name used twice needs no explanation; two different names get a note that they
            // vary together.
            const std::string same = name == other ? "" : " (" + name + " varies together with " + other + ")";
            problem(given[r]->source(), std::string("[plot] ") + kRoles[r] + " = \"" + name + "\": " + kRoles[earlier] +
                                            " shows " + other + " already" + same + "; facet, colour and line each need a "
                                            "parameter of their own.");
            *roles[r] = std::nullopt;
        }
    }
    // The settings keep every value that was accepted; each refused key has already been reported.
    return settings;
}

}  // namespace scan
