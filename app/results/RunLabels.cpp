/*
 * Builds legend labels that tell a session's runs apart. RunLabels first finds the parameters
 * whose meaningful values differ across the runs. It then writes only those for each run, joins
 * paired parameters that have equal values, and marks picture runs when both modes occur. A final
 * pass numbers labels that are empty or repeated.
 */
#include "app/results/RunLabels.h"

#include "core/ParameterTable.h"
#include "format/PrintfFormat.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

bool IsPicture(const SimulationParameters& p) { return p.m_bDisplayImage != 0; }

// The value a run has for a parameter, where the parameter means something for it.
std::optional<double> ValueFor(const ParameterDescriptor& parameter, const SimulationParameters& p) {
    // The display mode is never a label part of its own; it shows as the "picture" mark instead.
    // Xchol is ignored for runs that are not pictures.
    if (parameter.field == ParameterField::DisplayImage) return std::nullopt;
    if (parameter.field == ParameterField::Xchol && !IsPicture(p)) return std::nullopt;
    return parameter.Get(p);
}

// Parameters shown joined when both differ and a run has them equal.
const std::map<ParameterField, ParameterField> kPairs{{ParameterField::Nx, ParameterField::Ny},
                                                      {ParameterField::Dx, ParameterField::Dy}};

}  // namespace

std::string LabelValue(double value) {
    // Whole finite values under 1e15 print bare, so 7 gives "7". Other values get two decimals,
    // kept only if they read back exactly: 0.3 gives "0.30", while 1.223 gives "1.22" and falls
    // through to FormatMeant.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) return FormatPrintf("%.0f", value);
    std::string text = FormatPrintf("%.2f", value);
    if (std::stod(text) == value) return text;
    return FormatMeant(value);
}

std::vector<std::string> RunLabels(const std::vector<LabelledRun>& runs) {
    std::set<std::size_t> varying;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        std::set<double> values;
        for (const LabelledRun& run : runs) {
            if (auto value = ValueFor(kParameters[i], run.parameters)) values.insert(*value);
        }
        if (values.size() > 1) varying.insert(i);
    }
    bool bothModes = false;
    for (const LabelledRun& run : runs) bothModes |= IsPicture(run.parameters) != IsPicture(runs.front().parameters);

    auto indexOf = [](ParameterField field) {
        for (std::size_t i = 0; i < kParameters.size(); ++i) {
            if (kParameters[i].field == field) return i;
        }
        // An absent field yields kParameters.size(), which varying never contains, so the pair
        // check stops before indexing with it.
        return kParameters.size();
    };

    std::vector<std::string> labels;
    for (const LabelledRun& run : runs) {
        std::vector<std::string> parts;
        if (bothModes && IsPicture(run.parameters)) parts.push_back("picture");
        std::set<std::size_t> done;
        for (std::size_t i = 0; i < kParameters.size(); ++i) {
            if (!varying.contains(i) || done.contains(i)) continue;
            const auto value = ValueFor(kParameters[i], run.parameters);
            if (!value) continue;
            std::string part(kParameters[i].name);
            const auto pair = kPairs.find(kParameters[i].field);
            if (pair != kPairs.end()) {
                const std::size_t other = indexOf(pair->second);
                // The partner is joined only when it varies too and equals this run's value,
                // giving "Dx = Dy = 7". Marking it done keeps it from getting a part of its own.
                if (varying.contains(other) && kParameters[other].Get(run.parameters) == *value) {
                    part.append(" = ").append(kParameters[other].name);
                    done.insert(other);
                }
            }
            parts.push_back(part + " = " + LabelValue(*value));
        }
        std::string label;
        for (const std::string& part : parts) label.append(label.empty() ? "" : ", ").append(part);
        labels.push_back(label);
    }
    std::map<std::string, int> uses;
    for (const std::string& label : labels) ++uses[label];
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string number = "run " + std::to_string(runs[i].number);
        if (labels[i].empty()) {
            labels[i] = number;
        } else if (uses[labels[i]] > 1) {
            labels[i] += " (" + number + ")";
        }
    }
    return labels;
}
