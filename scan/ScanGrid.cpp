/*
 * Turns a grid file's TOML text into a ScanGrid, or throws a GridError listing the problems.
 * ParseScanGrid first limits the text's size and nesting, then lets toml++ parse it. ReadGridKeys
 * reads each key into a ReadKeys and records problems in a GridReader instead of stopping, so one
 * run reports them all. ApplyKeysTogether then checks rules that span keys: seed and generator,
 * ties and zips, xchol and xc against the mode, and [plot]. Only a grid with no recorded problem
 * has its set count limited and each set checked by the simulation's own parameter rules.
 */
#include "scan/ScanGrid.h"

#include "core/ParameterLimits.h"
#include "format/PrintfFormat.h"
#include "core/SeedRule.h"
#include "core/Utf8Path.h"
#include "scan/GridCompositions.h"
#include "scan/GridPlotTable.h"
#include "scan/ProblemList.h"
#include "scan/RegularFileText.h"
#include "scan/ScanFiles.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace scan {

namespace {

// Puts a newline between lines but none at the end; an empty vector gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Points at where the region begins, as "name:line:column", for example "grid.toml:3:7".
std::string Where(const std::string& name, const toml::source_region& region) {
    return FormatPrintf("%s:%u:%u", name.c_str(), static_cast<unsigned>(region.begin.line),
                        static_cast<unsigned>(region.begin.column));
}

const char* TypeName(const toml::node& node) {
    switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "a list";
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a decimal number";
    case toml::node_type::boolean: return "true or false";
    default: return "a date or time";
    }
}

// Collects problems instead of throwing, so reading continues past the first one and the grid is
// refused once, with every problem found.
class GridReader {
public:
    explicit GridReader(std::string name) : m_Name(std::move(name)) {}

    // Only the first kListedProblems in the order of the file are kept (those found earlier
    // first where two share a place); the rest are counted, so that a grid of fifty thousand
    // wrong keys takes no more memory or lines than one of ten.
    void Problem(const toml::source_region& region, const std::string& message) {
        ++m_Count;
        // The comparator orders by line, then column. upper_bound puts a new problem after any
        // kept one at the same place, so problems at one place keep the order they arrived in.
        const auto after = std::upper_bound(m_Problems.begin(), m_Problems.end(), region.begin,
                                            [](const toml::source_position& at, const Located& problem) {
                                                return at.line != problem.line ? at.line < problem.line
                                                                               : at.column < problem.column;
                                            });
        if (static_cast<std::size_t>(after - m_Problems.begin()) >= kListedProblems) return;
        m_Problems.insert(after, {region.begin.line, region.begin.column, Where(m_Name, region) + ": " + message});
        if (m_Problems.size() > kListedProblems) m_Problems.pop_back();
    }
    bool Failed() const { return m_Count > 0; }
    // The problems in the order of the file, and how many more there are.
    std::vector<std::string> Problems() const {
        std::vector<std::string> texts;
        for (const Located& problem : m_Problems) texts.push_back(problem.text);
        // m_Count includes the kept problems, so the trailing line appears only when some were
        // dropped, for example "and 7 more problems, 10 in all."
        if (m_Count > static_cast<std::int64_t>(m_Problems.size())) {
            texts.push_back(FormatPrintf("and %lld more problems, %lld in all.",
                                         static_cast<long long>(m_Count) - static_cast<long long>(m_Problems.size()),
                                         static_cast<long long>(m_Count)));
        }
        return texts;
    }

    // A number of the parameter's kind, or nothing (the problem is recorded).
    std::optional<double> Number(std::string_view key, bool integer, const toml::node& node, const char* what) {
        if (node.is_integer()) {
            const std::int64_t v = node.as_integer()->get();
            // A whole number is limited to 32 bits only for an integer parameter. A decimal
            // parameter takes any TOML integer as a double.
            if (integer && (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())) {
                Problem(node.source(), std::string(key) + what + " " + std::to_string(v) +
                                           " is out of range: a whole number here must fit 32 bits.");
                return std::nullopt;
            }
            return static_cast<double>(v);
        }
        // A decimal given for an integer parameter falls through to the type problem, so 2.0 is
        // refused as "a decimal number" even though its value is whole.
        if (node.is_floating_point() && !integer) {
            const double v = node.as_floating_point()->get();
            // TOML can spell inf and nan, and both are refused here.
            if (!std::isfinite(v)) {
                Problem(node.source(), std::string(key) + what + " must be a finite number, not " + GridSpelling(v) + ".");
                return std::nullopt;
            }
            return v;
        }
        Problem(node.source(), std::string(key) + what + " must be " +
                                   (integer ? "a whole number" : "a number") + ", not " + TypeName(node) + ".");
        return std::nullopt;
    }

    std::vector<double> Values(const ParameterDescriptor& parameter, const toml::node& node) {
        // Any kind other than Double is read as a whole number.
        return Values(parameter.gridKey, parameter.kind != ParameterKind::Double, node);
    }
    // The values of a key: a number, a list of them or a range; empty after a problem.
    std::vector<double> Values(std::string_view name, bool integer, const toml::node& node) {
        const std::string key(name);
        // A list must not be empty, and every item is checked so that each bad item is reported.
        // If any item fails, the whole list is discarded rather than partly used.
        if (const toml::array* list = node.as_array()) {
            if (list->empty()) {
                Problem(node.source(), key + " is an empty list: give at least one value.");
                return {};
            }
            std::vector<double> values;
            for (const toml::node& item : *list) {
                if (auto v = Number(key, integer, item, " (in the list)")) values.push_back(*v);
            }
            return values.size() == list->size() ? values : std::vector<double>{};
        }
        // An inline table is read as a range. A text is not handled here; it reaches the final
        // problem.
        if (const toml::table* range = node.as_table()) return Range(key, integer, *range, node.source());
        if (node.is_integer() || node.is_floating_point()) {
            if (auto v = Number(key, integer, node, "")) return {*v};
            return {};
        }
        Problem(node.source(), key + " must be " + (integer ? "a whole number" : "a number") +
                                   ", a list of them, or a range { from = ..., to = ..., step = ... }, not " +
                                   TypeName(node) + ".");
        return {};
    }

private:
    std::vector<double> Range(const std::string& key, bool integer, const toml::table& range,
                              const toml::source_region& where) {
        // Unknown keys are reported, but reading goes on, so missing or bad bounds are reported in
        // the same pass.
        for (auto&& [name, node] : range) {
            if (name != "from" && name != "to" && name != "step") {
                Problem(name.source(), "unknown key \"" + std::string(name.str()) + "\" in the range of " + key +
                                           ": a range has from, to and step.");
            }
        }
        // Each missing bound is reported separately. No values are produced unless all three
        // bounds parse.
        std::optional<double> bounds[3];
        const char* names[3] = {"from", "to", "step"};
        for (int i = 0; i < 3; ++i) {
            const toml::node* node = range.get(names[i]);
            if (!node) {
                Problem(where, "the range of " + key + " lacks \"" + names[i] + "\": a range has from, to and step.");
                continue;
            }
            bounds[i] = Number(key, integer, *node, (std::string(" ") + names[i]).c_str());
        }
        if (!bounds[0] || !bounds[1] || !bounds[2]) return {};
        const double from = *bounds[0], to = *bounds[1], step = *bounds[2];
        const std::string shown = key + " = { from = " + GridSpelling(from) + ", to = " + GridSpelling(to) + ", step = " + GridSpelling(step) + " }";
        // A step of 0 would never move from "from" towards "to".
        if (step == 0.0) {
            Problem(where, shown + ": the step must not be 0.");
            return {};
        }
        // The signs of to − from and step must agree. From 1 to 0 by 0.5 gives −1 × 0.5 < 0, which
        // is refused as needing a negative step. from == to gives 0 and yields the single value
        // "from".
        if ((to - from) * step < 0.0) {
            Problem(where, shown + " is empty: the step must lead from \"from\" towards \"to\" (" +
                               (to > from ? "positive" : "negative") + " here).");
            return {};
        }
        // An empty result here can only mean too many values, because the sign and the zero step
        // were ruled out above.
        std::vector<double> values = ExpandRange(from, to, step);
        if (values.empty()) Problem(where, shown + " has too many values: at most 1000000 per parameter.");
        return values;
    }

    // Values from, from + step, ... up to to inclusive. Decimal steps are counted in whole
    // multiples of a power of ten, so 0.30 to 0.40 by 0.01 gives the eleven doubles nearest
    // to 0.30, 0.31, ..., 0.40 with no drift. Empty when there would be too many.
    static std::vector<double> ExpandRange(double from, double to, double step) {
        constexpr std::int64_t kMaxValues = 1'000'000;
        // Tries scales 1, 10, … 1e9 and uses the first at which from, to and step are all whole
        // numbers. For 0.30 to 0.40 by 0.01, scale 1 and scale 10 fail, and scale 100 gives 30, 40
        // and 1.
        for (int digits = 0; digits <= 9; ++digits) {
            const double scale = std::pow(10.0, digits);
            auto whole = [&](double v, std::int64_t& out) {
                const double scaled = v * scale;
                // Values whose magnitude after scaling exceeds 9e15 are rejected, which stays
                // below 2^53, so every whole number kept is exact as a double.
                if (std::fabs(scaled) > 9e15) return false;
                const double rounded = std::round(scaled);
                // The relative tolerance of 1e-9 absorbs the binary error of decimals, such as 0.1
                // × 10 not being exactly 1.
                if (std::fabs(scaled - rounded) > 1e-9 * std::max(1.0, std::fabs(scaled))) return false;
                out = static_cast<std::int64_t>(rounded);
                return true;
            };
            std::int64_t f = 0, t = 0, s = 0;
            if (!whole(from, f) || !whole(to, t) || !whole(step, s) || s == 0) continue;
            // Integer division truncates, so the last value never passes "to". From 0 to 1 by 0.3
            // gives 0, 10 and 3 at scale 10, and count 10 / 3 + 1 = 4: 0, 0.3, 0.6, 0.9.
            const std::int64_t count = (t - f) / s + 1;
            if (count > kMaxValues) return {};
            std::vector<double> values;
            // Each value is one integer divided once by the scale, so error does not build up from
            // step to step.
            for (std::int64_t i = 0; i < count; ++i) values.push_back(static_cast<double>(f + i * s) / scale);
            return values;
        }
        // This fallback is for values that are not decimals of nine digits or fewer. The 1e-12
        // nudge lets a quotient such as 2.9999999999999996 count as 3, so "to" is included and the
        // count is 4.
        const double count = std::floor((to - from) / step * (1.0 + 1e-12)) + 1.0;
        if (count > kMaxValues) return {};
        std::vector<double> values;
        // Each value is from + i × step rather than a running sum.
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(count); ++i) values.push_back(from + static_cast<double>(i) * step);
        return values;
    }

    struct Located {
        toml::source_index line;
        toml::source_index column;
        std::string text;
    };
    std::string m_Name;
    // Holds at most kListedProblems problems.
    std::vector<Located> m_Problems;  // sorted by place
    // Counts every problem, kept or dropped, so Failed stays true even when nothing more is
    // listed.
    std::int64_t m_Count = 0;
};

// The reasons the simulation gives for sets it cannot run, as the command line's own runs do:
// the first few, then how many more.
std::vector<std::string> RefusedSets(const ScanGrid& grid) {
    std::vector<std::string> problems;
    std::int64_t refused = 0;
    // Sets are numbered from 1 through SetCount.
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        const SimulationParameters p = grid.Set(set);
        std::optional<ParameterProblem> problem = FindGivenParameterProblem(p);
        // The composition list is checked only in a sweep, and only for a set whose parameters
        // already pass, so each set reports one reason.
        if (!problem && !grid.PictureMode()) problem = FindCompositionListProblem(p, grid.compositions);
        if (!problem) continue;
        // Every refused set is counted, but only the first kRefusedSetsListed are described.
        if (++refused <= static_cast<std::int64_t>(kRefusedSetsListed)) {
            problems.push_back(grid.DescribeSet(set) + ": " + problem->message);
        }
    }
    if (refused > static_cast<std::int64_t>(kRefusedSetsListed)) {
        problems.push_back(FormatPrintf("and %lld more sets are refused, %lld of the grid's %lld in all.",
                                        static_cast<long long>(refused) - static_cast<long long>(kRefusedSetsListed),
                                        static_cast<long long>(refused), static_cast<long long>(grid.SetCount())));
    }
    return problems;
}

// How deep tables and lists nest in a TOML text, counted without parsing it: open brackets and
// braces, plus the parts of the dotted key being read. Strings and comments do not count.
std::size_t NestingDepth(const std::string& text) {
    // Key mode counts the dots of the dotted key being read; Value mode, entered at '=', counts
    // none. This way, decimal points such as the one in 0.5 never add depth.
    enum class Mode { Key, Value };
    std::vector<char> open;  // '[' of a list or table header, '{' of an inline table
    Mode mode = Mode::Key;
    std::size_t dots = 0, deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets and dots inside strings are skipped. Triple quotes open a multi-line string. A
        // backslash skips the next character only in double-quoted strings. A single-line string
        // stops at a newline.
        if (c == '"' || c == '\'') {
            const bool multi = text.compare(i, 3, std::string(3, c)) == 0;
            const std::string close = multi ? std::string(3, c) : std::string(1, c);
            std::size_t j = i + close.size();
            while (j < text.size() && text.compare(j, close.size(), close) != 0) {
                if (c == '"' && text[j] == '\\') ++j;
                if (!multi && text[j] == '\n') break;
                ++j;
            }
            // i lands on the last character of the closing quote, so the loop resumes just after
            // it.
            i = j + close.size() - 1;
            continue;
        }
        // A comment runs to its newline. The newline itself is still handled by the switch below.
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        }
        if (i >= text.size()) break;
        switch (text[i]) {
        case '\n':
            // A newline ends a key/value line only outside brackets; within a multi-line list it
            // does not.
            if (open.empty()) mode = Mode::Key, dots = 0;
            break;
        case '.':
            if (mode == Mode::Key) ++dots;
            break;
        case '=':
            mode = Mode::Value;
            dots = 0;
            break;
        // Both list brackets and table-header brackets count, so "[[x]]" opens two.
        case '[':
            open.push_back('[');
            break;
        case '{':
            open.push_back('{');
            mode = Mode::Key;
            dots = 0;
            break;
        case ']':
        case '}':
            if (!open.empty()) open.pop_back();
            break;
        case ',':
            // A comma inside an inline table starts its next key. A comma in a list changes
            // nothing.
            if (!open.empty() && open.back() == '{') mode = Mode::Key, dots = 0;
            break;
        default:
            break;
        }
        // Depth is the open brackets plus the dots of the current key. For "[a.b]", the bracket
        // gives 1 and the dot gives 1, so the depth is 2. "a.b.c = [[1]]" also gives 2: two dots
        // before '=', then two brackets after it.
        deepest = std::max(deepest, open.size() + dots);
    }
    return deepest;
}

// `dy = "dx"`: a parameter that takes another's value in every set.
struct Tie {
    // Index into kParameters of the parameter that takes another's values. The source name is kept
    // as written until TieParameters resolves it.
    std::size_t parameter;
    std::string source;
    // Where the tie was written, so that problems point at it.
    const toml::node* node;
};
// `zip = ["dx", "dy"]` (or a list of such lists): parameters whose lists advance together.
struct Zip {
    std::vector<std::string> keys;
    const toml::node* node;
};

std::optional<std::size_t> GridParameter(std::string_view key) {
    // Parameters with an empty gridKey are skipped, so they cannot be set from a grid.
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (!kParameters[i].gridKey.empty() && kParameters[i].gridKey == key) return i;
    }
    return std::nullopt;
}

std::string GridKeys() {
    std::string keys;
    for (const ParameterDescriptor& parameter : kParameters) {
        if (!parameter.gridKey.empty()) keys += (keys.empty() ? "" : ", ") + std::string(parameter.gridKey);
    }
    return keys;
}

void ReadZip(GridReader& reader, const toml::node& node, std::vector<Zip>& zips) {
    const toml::array* list = node.as_array();
    const auto names = [](const toml::array& group) {
        std::optional<std::vector<std::string>> keys(std::in_place);
        for (const toml::node& item : group) {
            // A single non-text item rejects its whole group.
            if (!item.is_string()) return std::optional<std::vector<std::string>>();
            keys->push_back(*item.value<std::string>());
        }
        return keys;
    };
    // If the first element is a list, every element is read as a group of names, and each bad
    // group is reported on its own.
    if (list && !list->empty() && list->front().is_array()) {
        for (const toml::node& group : *list) {
            const auto keys = group.is_array() ? names(*group.as_array()) : std::nullopt;
            if (keys) zips.push_back({*keys, &group});
            else reader.Problem(group.source(), "zip must list parameters' names: zip = [\"dx\", \"dy\"], or a list of such lists.");
        }
        return;
    }
    // An empty list becomes a zip with no names; TieParameters then refuses it for having fewer
    // than two.
    const auto keys = list ? names(*list) : std::nullopt;
    if (keys) zips.push_back({*keys, &node});
    else reader.Problem(node.source(), "zip must list parameters' names: zip = [\"dx\", \"dy\"], or a list of such lists.");
}

// Ties and zips checked and applied to the grid; every problem recorded.
void TieParameters(GridReader& reader, ScanGrid& grid, const std::vector<Tie>& ties, const std::vector<Zip>& zips) {
    const auto key = [](std::size_t i) { return std::string(kParameters[i].gridKey); };
    // Holds the node of each accepted tie; it is null for a parameter that has values of its own.
    std::array<const toml::node*, kParameters.size()> tiedAt{};
    for (const Tie& tie : ties) {
        const auto source = GridParameter(tie.source);
        const std::string shown = key(tie.parameter) + " = \"" + tie.source + "\"";
        if (!source) {
            reader.Problem(tie.node->source(), shown + ": no parameter is called \"" + tie.source + "\"; a parameter can take "
                                               "the values of one of " + GridKeys() + ".");
        } else if (*source == tie.parameter) {
            reader.Problem(tie.node->source(), shown + ": a parameter cannot take its own values; give it values.");
        } else if (kParameters[*source].kind != kParameters[tie.parameter].kind) {
            reader.Problem(tie.node->source(), shown + ": " + key(tie.parameter) + " is " +
                                               (kParameters[tie.parameter].kind == ParameterKind::Int ? "a whole number" : "a number") +
                                               " and " + tie.source + " is not; tie parameters of one kind.");
        } else {
            grid.follows[tie.parameter] = *source;
            tiedAt[tie.parameter] = tie.node;
        }
    }
    // Each tie leads to a parameter with values of its own, never round in a circle.
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        std::size_t root = i;
        // The loop follows the chain for at most kParameters.size() + 1 steps. If it has not
        // reached a parameter that follows itself by then, the chain is a circle.
        for (std::size_t steps = 0; steps <= kParameters.size() && grid.follows[root] != root; ++steps) root = grid.follows[root];
        if (grid.follows[root] != root) {
            // Each tied parameter whose chain never ends reports the circle, including one that
            // only leads into it.
            if (tiedAt[i]) {
                reader.Problem(tiedAt[i]->source(), key(i) + " = \"" + key(grid.follows[i]) + "\": the ties go round in a "
                                                    "circle; one of its parameters needs values of its own.");
            }
            continue;
        }
        // Chains are collapsed, so a → b → c with c having values makes a follow c directly.
        grid.follows[i] = root;
    }
    std::array<bool, kParameters.size()> zipped{};
    for (const Zip& zip : zips) {
        std::vector<std::size_t> members;
        // Fewer than two names is reported, but the names are still checked so that their problems
        // show too.
        bool good = zip.keys.size() >= 2;
        if (!good) reader.Problem(zip.node->source(), "zip needs two parameters or more: zip = [\"dx\", \"dy\"].");
        for (const std::string& name : zip.keys) {
            const auto i = GridParameter(name);
            if (!i) {
                reader.Problem(zip.node->source(), "zip: no parameter is called \"" + name + "\"; a grid knows " + GridKeys() + ".");
                good = false;
            } else if (tiedAt[*i]) {
                reader.Problem(zip.node->source(), "zip: " + name + " takes the values of another parameter, so it cannot "
                                                   "be zipped; zip that one.");
                good = false;
            } else if (zipped[*i]) {
                reader.Problem(zip.node->source(), "zip: " + name + " is zipped twice.");
                good = false;
            } else {
                zipped[*i] = true;
                members.push_back(*i);
            }
        }
        if (!good) continue;
        std::string lengths;
        bool equal = true;
        for (std::size_t i : members) {
            // The lengths are listed for the message, for example "dx has 3, dy has 4 values".
            lengths += (lengths.empty() ? "" : ", ") + key(i) + " has " + std::to_string(grid.values[i].size());
            equal = equal && grid.values[i].size() == grid.values[members.front()].size();
        }
        if (!equal) {
            reader.Problem(zip.node->source(), "zip: " + lengths + " values; zipped parameters need lists of equal length.");
            continue;
        }
        // Every member gets the smallest member index as its axis, so zipped lists advance
        // together as one axis.
        const std::size_t first = *std::min_element(members.begin(), members.end());
        for (std::size_t i : members) grid.axis[i] = first;
    }
}

// The grid's text as a TOML table: refused when it is larger or nests deeper than a grid may,
// or is not TOML.
toml::table ParseGridToml(const std::string& text, const std::string& name) {
    // Checked before parsing: the parser nests as deep as the text does.
    if (text.size() > kMaxGridBytes) {
        throw GridError({FormatPrintf("%s: the grid is larger than %zu bytes, the most a grid may have.", name.c_str(),
                                      kMaxGridBytes)});
    }
    if (NestingDepth(text) > kMaxGridDepth) {
        throw GridError({FormatPrintf("%s: the grid nests tables, lists or dotted keys more than %zu deep; a grid "
                                      "needs 2.", name.c_str(), kMaxGridDepth)});
    }
    try {
        return toml::parse(text, name);
    } catch (const toml::parse_error& error) {
        // A parse failure is reported at the parser's own position in the grid's name:line:column
        // form.
        throw GridError({Where(name, error.source()) + ": " + std::string(error.description()) +
                         " (the grid must be TOML)."});
    }
}

// What the keys of a grid's table say, one by one; the ties, zips, the seed's rule and [plot]
// are applied once all are read.
struct ReadKeys {
    // Keeps each node that a rule spanning several keys needs for its message; a node stays null
    // when its key is absent.
    ScanGrid grid;
    const toml::node* seedNode = nullptr;
    const toml::node* xcholNode = nullptr;
    const toml::node* plotNode = nullptr;
    const toml::node* xcNode = nullptr;  // the compositions of a sweep
    std::vector<Tie> ties;
    std::vector<Zip> zips;
};

// A parameter's key: its values, or (a text) the name of the parameter whose values it takes.
void ReadParameterKey(GridReader& reader, std::size_t parameter, const toml::node& node, ReadKeys& keys) {
    // A text value is a tie. It is resolved only after every key is read, because its source may
    // come later in the file.
    if (const auto source = node.value<std::string>()) {
        keys.ties.push_back({parameter, *source, &node});
        return;
    }
    std::vector<double> values = reader.Values(kParameters[parameter], node);
    // After a problem the default value stays. The recorded problem still makes the grid fail.
    if (!values.empty()) keys.grid.values[parameter] = std::move(values);
    if (parameter == ParameterIndex(ParameterField::Xchol)) keys.xcholNode = &node;
}

// mode, replicates, generator, domains and seed: how the sets are run. False for another key.
bool ReadRunKey(GridReader& reader, std::string_view key, const toml::node& node, ReadKeys& keys) {
    ScanGrid& grid = keys.grid;
    if (key == "mode") {
        const auto text = node.value<std::string>();
        // A value that is not text gives an empty optional, which matches neither name and is
        // reported. "picture" is stored as DisplayImage 1.0.
        if (text == "sweep" || text == "picture") {
            grid.values[ParameterIndex(ParameterField::DisplayImage)] = {*text == "picture" ? 1.0 : 0.0};
        } else {
            reader.Problem(node.source(), "mode must be \"sweep\" (the compositions of xc, by default the 51 "
                                          "of the data file) or \"picture\" (one composition at xchol).");
        }
    } else if (key == "replicates") {
        const auto n = node.value<std::int64_t>();
        // is_integer is tested first, so *n is read only for an integer node.
        if (!node.is_integer() || *n < 1 || *n > 1'000'000) {
            reader.Problem(node.source(), "replicates must be a whole number from 1 to 1000000.");
        } else {
            grid.replicates = static_cast<int>(*n);
        }
    } else if (key == "generator") {
        const auto generator = node.value<std::string>();
        if (generator == "original" || generator == "pcg64") {
            grid.generator = *generator == "pcg64" ? PlacementGenerator::Pcg64 : PlacementGenerator::Original;
        } else {
            reader.Problem(node.source(), "generator must be \"original\" (the desktop program's, the default) "
                                          "or \"pcg64\" (uniform positions, needs seed).");
        }
    } else if (key == "domains") {
        // "distribution" sets both domains and sizeDistribution; true or false sets domains alone.
        if (node.value<std::string>() == "distribution") {
            grid.domains = grid.sizeDistribution = true;
        } else if (!node.is_boolean()) {
            reader.Problem(node.source(), "domains must be true (count the Lo domains of every composition), "
                                          "\"distribution\" (and their sizes, for clusters.csv) or false.");
        } else {
            grid.domains = node.as_boolean()->get();
        }
    } else if (key == "seed") {
        // seedNode is set even for an invalid seed, so the seed rule still sees that a seed was
        // given.
        keys.seedNode = &node;
        // The upper bound is TOML's largest integer, so only negatives can be out of range here.
        if (!node.is_integer() || node.as_integer()->get() < 0) {
            reader.Problem(node.source(), "seed must be a whole number from 0 to 9223372036854775807.");
        } else {
            grid.seed = static_cast<std::uint64_t>(node.as_integer()->get());
        }
    } else {
        return false;
    }
    return true;
}

// Every key of the table in its order, each problem noted where it is.
ReadKeys ReadGridKeys(GridReader& reader, const toml::table& table) {
    ReadKeys keys;
    // Starts with the data file's compositions and each parameter's default as its single value;
    // keys found in the table replace them.
    keys.grid.compositions = DataFileCompositions();
    for (std::size_t i = 0; i < kParameters.size(); ++i) keys.grid.values[i] = {kParameters[i].Default()};
    for (auto&& [key, node] : table) {
        const std::string_view k = key.str();
        if (const std::optional<std::size_t> parameter = GridParameter(k)) {
            ReadParameterKey(reader, *parameter, node, keys);
        } else if (k == "zip") {
            ReadZip(reader, node, keys.zips);
        } else if (k == "xc") {
            keys.xcNode = &node;
            std::vector<double> xc = reader.Values("xc", false, node);
            for (const std::string& problem : CompositionListProblems(xc)) reader.Problem(node.source(), problem);
            if (!xc.empty()) keys.grid.compositions = std::move(xc);
        } else if (k == "plot") {
            // [plot] is read only after the ties are known.
            keys.plotNode = &node;  // read once the ties are known
        } else if (!ReadRunKey(reader, k, node, keys)) {
            reader.Problem(key.source(), "unknown key \"" + std::string(k) + "\"; a grid knows mode, replicates, "
                                         "generator, seed, domains, xc, zip, [plot], " + GridKeys() + ".");
        }
    }
    return keys;
}

// What holds between the keys: the seed goes with pcg64, ties and zips, one xchol in a sweep,
// no xc in a picture, and the [plot] table of the grid as tied.
void ApplyKeysTogether(GridReader& reader, const toml::table& table, ReadKeys& keys) {
    ScanGrid& grid = keys.grid;
    if (const auto problem = FindSeedProblem(grid.generator, keys.seedNode != nullptr)) {
        const std::string reason = SeedRuleReason(*problem);
        // A missing seed points at the whole table, since no seed node exists to point at; any
        // other seed problem points at the seed.
        if (*problem == SeedProblem::Missing) {
            reader.Problem(table.source(), "generator = \"pcg64\" needs a seed (a whole number): " + reason + ".");
        } else {
            reader.Problem(keys.seedNode->source(), "seed needs generator = \"pcg64\": " + reason + ".");
        }
    }
    // Runs before the xchol and [plot] checks, so those see the grid as tied and zipped.
    TieParameters(reader, grid, keys.ties, keys.zips);
    const std::size_t xchol = ParameterIndex(ParameterField::Xchol);
    // Several xchol values are refused in a sweep only when xchol was written in the grid.
    if (!grid.PictureMode() && keys.xcholNode && grid.values[xchol].size() > 1) {
        reader.Problem(keys.xcholNode->source(), "xchol has several values, but a sweep does not use it: give mode = "
                                                 "\"picture\" or one value.");
    }
    if (grid.PictureMode() && keys.xcNode) {
        reader.Problem(keys.xcNode->source(), "xc gives the compositions of a sweep, but a picture runs one "
                                              "composition, xchol: leave xc out, or give mode = \"sweep\".");
    }
    if (keys.plotNode) {
        // Problems in [plot] go through the same reader, so they are listed and counted with the
        // rest.
        grid.plot = ReadPlotTable(*keys.plotNode, grid, [&](const toml::source_region& where, const std::string& message) {
            reader.Problem(where, message);
        });
    }
}

// At most kMaxScanSets sets, counted before the grid's sets are looked at one by one.
void CheckSetCount(const ScanGrid& grid, const std::string& name) {
    // Only the parameters for which IsAxis holds are multiplied. The product is a long double so
    // that a huge grid cannot overflow before it is compared.
    long double sets = 1;
    for (std::size_t i = 0; i < grid.values.size(); ++i) {
        if (grid.IsAxis(i)) sets *= static_cast<long double>(grid.values[i].size());
    }
    if (sets > kMaxScanSets) {
        throw GridError({FormatPrintf("%s: the grid has %.0Lf parameter sets; a scan may have at most %lld. Split it "
                                      "into several grids.", name.c_str(), sets, static_cast<long long>(kMaxScanSets))});
    }
}

}  // namespace

GridError::GridError(std::vector<std::string> problems)
    : std::runtime_error(JoinLines(problems)), m_Problems(std::move(problems)) {}

ScanGrid ParseScanGrid(const std::string& text, const std::string& name) {
    // Order matters: the text is parsed, the keys are read, then the rules spanning keys are
    // checked. The set count is limited before RefusedSets visits every set one by one.
    const toml::table table = ParseGridToml(text, name);
    GridReader reader(name);
    ReadKeys keys = ReadGridKeys(reader, table);
    // The exact text is kept on the grid; the resume check compares its fingerprint.
    keys.grid.text = text;
    ApplyKeysTogether(reader, table, keys);
    if (reader.Failed()) throw GridError(reader.Problems());
    CheckSetCount(keys.grid, name);
    std::vector<std::string> refused = RefusedSets(keys.grid);
    if (!refused.empty()) throw GridError(std::move(refused));
    return std::move(keys.grid);
}

// Each reader error is rethrown as a GridError that names the path. The last handler takes any
// other runtime_error.
std::string ReadGridText(const std::filesystem::path& path, FileOpening::Links links) {
    try {
        return ReadRegularFileText(path, kMaxGridBytes, links);
    } catch (const NotRegularFileError& error) {
        // The reader's own error stays nested in the GridError for callers that tell the kinds apart.
        std::throw_with_nested(GridError({"\"" + Utf8FromPath(path) + "\" is " + error.Kind() +
                                          ", not a regular file; give a grid file (TOML text)."}));
    } catch (const SystemFileError& error) {
        std::throw_with_nested(GridError({"\"" + Utf8FromPath(path) + "\" cannot be read: " + error.Reason() + "."}));
    } catch (const std::runtime_error& error) {
        std::throw_with_nested(GridError({"\"" + Utf8FromPath(path) + "\" cannot be read: " + error.what() + "."}));
    }
}

// The UTF-8 path is converted for reading, and the same text names the grid in every message.
ScanGrid ReadScanGrid(const std::string& path) { return ParseScanGrid(ReadGridText(PathFromUtf8(path)), path); }

}  // namespace scan
