#include "scan/ScanGrid.h"

#include "core/ParameterLimits.h"
#include "core/SeedRule.h"
#include "core/Utf8Path.h"
#include "format/PrintfFormat.h"
#include "scan/ScanFiles.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace scan {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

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

// A value shown as the grid would spell it.
std::string Shown(double value) { return FormatPrintf("%.15g", value); }

class GridReader {
public:
    explicit GridReader(std::string name) : m_Name(std::move(name)) {}

    void Problem(const toml::source_region& region, const std::string& message) {
        m_Problems.push_back({region.begin.line, region.begin.column, Where(m_Name, region) + ": " + message});
    }
    bool Failed() const { return !m_Problems.empty(); }
    // The problems in the order of the file.
    std::vector<std::string> Problems() {
        std::stable_sort(m_Problems.begin(), m_Problems.end(), [](const Located& a, const Located& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        std::vector<std::string> texts;
        for (const Located& problem : m_Problems) texts.push_back(problem.text);
        return texts;
    }

    // A number of the parameter's kind, or nothing (the problem is recorded).
    std::optional<double> Number(std::string_view key, bool integer, const toml::node& node, const char* what) {
        if (node.is_integer()) {
            const std::int64_t v = node.as_integer()->get();
            if (integer && (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())) {
                Problem(node.source(), std::string(key) + what + " " + std::to_string(v) +
                                           " is out of range: a whole number here must fit 32 bits.");
                return std::nullopt;
            }
            return static_cast<double>(v);
        }
        if (node.is_floating_point() && !integer) {
            const double v = node.as_floating_point()->get();
            if (!std::isfinite(v)) {
                Problem(node.source(), std::string(key) + what + " must be a finite number, not " + Shown(v) + ".");
                return std::nullopt;
            }
            return v;
        }
        Problem(node.source(), std::string(key) + what + " must be " +
                                   (integer ? "a whole number" : "a number") + ", not " + TypeName(node) + ".");
        return std::nullopt;
    }

    std::vector<double> Values(const ParameterDescriptor& parameter, const toml::node& node) {
        const std::string key(parameter.gridKey);
        const bool integer = parameter.kind != ParameterKind::Double;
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
        if (const toml::table* range = node.as_table()) return Range(parameter, *range, node.source());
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
    std::vector<double> Range(const ParameterDescriptor& parameter, const toml::table& range,
                              const toml::source_region& where) {
        const std::string key(parameter.gridKey);
        for (auto&& [name, node] : range) {
            if (name != "from" && name != "to" && name != "step") {
                Problem(name.source(), "unknown key \"" + std::string(name.str()) + "\" in the range of " + key +
                                           ": a range has from, to and step.");
            }
        }
        std::optional<double> bounds[3];
        const char* names[3] = {"from", "to", "step"};
        for (int i = 0; i < 3; ++i) {
            const toml::node* node = range.get(names[i]);
            if (!node) {
                Problem(where, "the range of " + key + " lacks \"" + names[i] + "\": a range has from, to and step.");
                continue;
            }
            bounds[i] = Number(key, parameter.kind != ParameterKind::Double, *node, (std::string(" ") + names[i]).c_str());
        }
        if (!bounds[0] || !bounds[1] || !bounds[2]) return {};
        const double from = *bounds[0], to = *bounds[1], step = *bounds[2];
        const std::string shown = key + " = { from = " + Shown(from) + ", to = " + Shown(to) + ", step = " + Shown(step) + " }";
        if (step == 0.0) {
            Problem(where, shown + ": the step must not be 0.");
            return {};
        }
        if ((to - from) * step < 0.0) {
            Problem(where, shown + " is empty: the step must lead from \"from\" towards \"to\" (" +
                               (to > from ? "positive" : "negative") + " here).");
            return {};
        }
        std::vector<double> values = ExpandRange(from, to, step);
        if (values.empty()) Problem(where, shown + " has too many values: at most 1000000 per parameter.");
        return values;
    }

    // Values from, from + step, ... up to to inclusive. Decimal steps are counted in whole
    // multiples of a power of ten, so 0.30 to 0.40 by 0.01 gives the eleven doubles nearest
    // to 0.30, 0.31, ..., 0.40 with no drift. Empty when there would be too many.
    static std::vector<double> ExpandRange(double from, double to, double step) {
        constexpr std::int64_t kMaxValues = 1'000'000;
        for (int digits = 0; digits <= 9; ++digits) {
            const double scale = std::pow(10.0, digits);
            auto whole = [&](double v, std::int64_t& out) {
                const double scaled = v * scale;
                if (std::fabs(scaled) > 9e15) return false;
                const double rounded = std::round(scaled);
                if (std::fabs(scaled - rounded) > 1e-9 * std::max(1.0, std::fabs(scaled))) return false;
                out = static_cast<std::int64_t>(rounded);
                return true;
            };
            std::int64_t f = 0, t = 0, s = 0;
            if (!whole(from, f) || !whole(to, t) || !whole(step, s) || s == 0) continue;
            const std::int64_t count = (t - f) / s + 1;
            if (count > kMaxValues) return {};
            std::vector<double> values;
            for (std::int64_t i = 0; i < count; ++i) values.push_back(static_cast<double>(f + i * s) / scale);
            return values;
        }
        const double count = std::floor((to - from) / step * (1.0 + 1e-12)) + 1.0;
        if (count > kMaxValues) return {};
        std::vector<double> values;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(count); ++i) values.push_back(from + static_cast<double>(i) * step);
        return values;
    }

    struct Located {
        toml::source_index line;
        toml::source_index column;
        std::string text;
    };
    std::string m_Name;
    std::vector<Located> m_Problems;
};

// The reasons the simulation gives for sets it cannot run, as the command line's own runs do.
std::vector<std::string> RefusedSets(const ScanGrid& grid) {
    std::vector<std::string> problems;
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        const SimulationParameters p = grid.Set(set);
        if (auto problem = FindGivenParameterProblem(p)) problems.push_back(grid.DescribeSet(set) + ": " + problem->message);
    }
    return problems;
}

}  // namespace

GridError::GridError(std::vector<std::string> problems)
    : std::runtime_error(JoinLines(problems)), m_Problems(std::move(problems)) {}

std::int64_t ScanGrid::SetCount() const {
    std::int64_t count = 1;
    for (const auto& v : values) count *= static_cast<std::int64_t>(v.size());
    return count;
}

bool ScanGrid::PictureMode() const { return values[ParameterIndex(ParameterField::DisplayImage)].front() != 0.0; }

double ScanGrid::ValueOf(std::int64_t set, std::size_t index) const {
    std::int64_t rest = set - 1;
    for (std::size_t i = values.size(); i-- > index + 1;) rest /= static_cast<std::int64_t>(values[i].size());
    return values[index][static_cast<std::size_t>(rest % static_cast<std::int64_t>(values[index].size()))];
}

SimulationParameters ScanGrid::Set(std::int64_t set) const {
    SimulationParameters p;
    for (std::size_t i = 0; i < kParameters.size(); ++i) kParameters[i].Set(p, ValueOf(set, i));
    return p;
}

std::vector<std::size_t> ScanGrid::VaryingParameters() const {
    std::vector<std::size_t> varying;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].size() > 1) varying.push_back(i);
    }
    return varying;
}

std::string ScanGrid::VaryingValues(std::int64_t set) const {
    std::string text;
    for (std::size_t i : VaryingParameters()) {
        text += (text.empty() ? "" : ", ") + std::string(kParameters[i].gridKey) + " = " + Shown(ValueOf(set, i));
    }
    return text;
}

std::string ScanGrid::DescribeSet(std::int64_t set) const {
    const std::string values = VaryingValues(set);
    return "set " + std::to_string(set) + (values.empty() ? "" : " (" + values + ")");
}

ScanGrid ParseScanGrid(const std::string& text, const std::string& name) {
    toml::table table;
    try {
        table = toml::parse(text, name);
    } catch (const toml::parse_error& error) {
        throw GridError({Where(name, error.source()) + ": " + std::string(error.description()) +
                         " (the grid must be TOML)."});
    }
    GridReader reader(name);
    ScanGrid grid;
    grid.text = text;
    for (std::size_t i = 0; i < kParameters.size(); ++i) grid.values[i] = {kParameters[i].Default()};
    std::vector<double>& mode = grid.values[ParameterIndex(ParameterField::DisplayImage)];
    const std::size_t xchol = ParameterIndex(ParameterField::Xchol);

    const toml::node* seedNode = nullptr;
    const toml::node* xcholNode = nullptr;
    for (auto&& [key, node] : table) {
        const std::string_view k = key.str();
        const auto parameter = std::find_if(kParameters.begin(), kParameters.end(),
                                            [&](const ParameterDescriptor& d) { return !d.gridKey.empty() && d.gridKey == k; });
        if (parameter != kParameters.end()) {
            const std::size_t i = static_cast<std::size_t>(parameter - kParameters.begin());
            std::vector<double> values = reader.Values(*parameter, node);
            if (!values.empty()) grid.values[i] = std::move(values);
            if (i == xchol) xcholNode = &node;
            continue;
        }
        if (k == "mode") {
            const auto text = node.value<std::string>();
            if (text == "sweep" || text == "picture") {
                mode = {*text == "picture" ? 1.0 : 0.0};
            } else {
                reader.Problem(node.source(), "mode must be \"sweep\" (51 compositions) or \"picture\" (one "
                                              "composition at xchol).");
            }
        } else if (k == "replicates") {
            const auto n = node.value<std::int64_t>();
            if (!node.is_integer() || *n < 1 || *n > 1'000'000) {
                reader.Problem(node.source(), "replicates must be a whole number from 1 to 1000000.");
            } else {
                grid.replicates = static_cast<int>(*n);
            }
        } else if (k == "generator") {
            const auto generator = node.value<std::string>();
            if (generator == "original" || generator == "pcg64") {
                grid.generator = *generator == "pcg64" ? PlacementGenerator::Pcg64 : PlacementGenerator::Original;
            } else {
                reader.Problem(node.source(), "generator must be \"original\" (the desktop program's, the default) "
                                              "or \"pcg64\" (uniform positions, needs seed).");
            }
        } else if (k == "domains") {
            if (!node.is_boolean()) {
                reader.Problem(node.source(), "domains must be true (count the Lo domains of every composition) or false.");
            } else {
                grid.domains = node.as_boolean()->get();
            }
        } else if (k == "seed") {
            seedNode = &node;
            if (!node.is_integer() || node.as_integer()->get() < 0) {
                reader.Problem(node.source(), "seed must be a whole number from 0 to 9223372036854775807.");
            } else {
                grid.seed = static_cast<std::uint64_t>(node.as_integer()->get());
            }
        } else {
            std::string keys = "mode, replicates, generator, seed, domains";
            for (const ParameterDescriptor& parameter : kParameters) {
                if (!parameter.gridKey.empty()) keys += ", " + std::string(parameter.gridKey);
            }
            reader.Problem(key.source(), "unknown key \"" + std::string(k) + "\"; a grid knows " + keys + ".");
        }
    }
    if (const auto problem = FindSeedProblem(grid.generator, seedNode != nullptr)) {
        const std::string reason = SeedRuleReason(*problem);
        if (*problem == SeedProblem::Missing) {
            reader.Problem(table.source(), "generator = \"pcg64\" needs a seed (a whole number): " + reason + ".");
        } else {
            reader.Problem(seedNode->source(), "seed needs generator = \"pcg64\": " + reason + ".");
        }
    }
    if (!grid.PictureMode() && xcholNode && grid.values[xchol].size() > 1) {
        reader.Problem(xcholNode->source(), "xchol has several values, but a sweep does not use it: give mode = "
                                            "\"picture\" or one value.");
    }
    if (reader.Failed()) throw GridError(reader.Problems());

    long double sets = 1;
    for (const auto& v : grid.values) sets *= static_cast<long double>(v.size());
    if (sets > kMaxScanSets) {
        throw GridError({FormatPrintf("%s: the grid has %.0Lf parameter sets; a scan may have at most %lld. Split it "
                                      "into several grids.", name.c_str(), sets, static_cast<long long>(kMaxScanSets))});
    }
    std::vector<std::string> refused = RefusedSets(grid);
    if (!refused.empty()) throw GridError(std::move(refused));
    return grid;
}

ScanGrid ReadScanGrid(const std::string& path) {
    std::string text;
    try {
        text = ReadWholeFile(PathFromUtf8(path));
    } catch (const std::runtime_error& error) {
        throw GridError({error.what()});
    }
    return ParseScanGrid(text, path);
}

}  // namespace scan
