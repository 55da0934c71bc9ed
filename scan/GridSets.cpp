/*
 * Turns a grid into numbered sets, read as nested loops over the axes in table order with the last
 * varying fastest. ValueIndexOf decodes a set number into a place in one list, and followers and
 * zipped parameters take the place of their axis. ValueOf, Set and the describing methods all
 * build on it.
 */
#include "scan/GridSets.h"

#include "format/PrintfFormat.h"

namespace scan {

std::string GridSpelling(double value) { return FormatMeant(value); }

// Only axes multiply: a follower or a zipped parameter advances with its axis and adds no sets.
std::int64_t ScanGrid::SetCount() const {
    std::int64_t count = 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (IsAxis(i)) count *= static_cast<std::int64_t>(values[i].size());
    }
    return count;
}

bool ScanGrid::PictureMode() const { return values[ParameterIndex(ParameterField::DisplayImage)].front() != 0.0; }

std::vector<double> ScanGrid::CompositionsOf(const SimulationParameters& p) const {
    return p.m_bDisplayImage ? std::vector<double>{p.m_Xchol} : compositions;
}

// Example: axis A at index 0 with 3 values, axis B at index 5 with 2, the rest single. For set 4,
// rest is 3; A divides by B's 2 to get 1, and 1 % 3 = 1, while B takes 3 % 2 = 1.
std::size_t ScanGrid::ValueIndexOf(std::int64_t set, std::size_t index) const {
    const std::size_t source = follows[index];
    const std::size_t loop = axis[source];
    std::int64_t rest = set - 1;
    for (std::size_t i = values.size(); i-- > loop + 1;) {
        if (IsAxis(i)) rest /= static_cast<std::int64_t>(values[i].size());
    }
    return static_cast<std::size_t>(rest % static_cast<std::int64_t>(values[source].size()));
}

double ScanGrid::ValueOf(std::int64_t set, std::size_t index) const { return values[follows[index]][ValueIndexOf(set, index)]; }

SimulationParameters ScanGrid::Set(std::int64_t set) const {
    SimulationParameters p;
    for (std::size_t i = 0; i < kParameters.size(); ++i) kParameters[i].Set(p, ValueOf(set, i));
    return p;
}

std::vector<std::size_t> ScanGrid::VaryingParameters() const {
    std::vector<std::size_t> varying;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Looks at the list of the parameter followed, so a follower of a varying parameter counts
        // as varying too.
        if (values[follows[i]].size() > 1) varying.push_back(i);
    }
    return varying;
}

std::vector<std::size_t> ScanGrid::PlottedParameters() const {
    std::vector<std::size_t> plotted;
    const std::size_t xchol = ParameterIndex(ParameterField::Xchol);
    for (std::size_t i : VaryingParameters()) {
        if (!PictureMode() || DimensionOf(i) != DimensionOf(xchol)) plotted.push_back(i);
    }
    return plotted;
}

std::string ScanGrid::VaryingValues(std::int64_t set) const {
    std::string text;
    for (std::size_t i : VaryingParameters()) {
        text += (text.empty() ? "" : ", ") + std::string(kParameters[i].gridKey) + " = " + GridSpelling(ValueOf(set, i));
    }
    return text;
}

std::string ScanGrid::DescribeSet(std::int64_t set) const {
    const std::string values = VaryingValues(set);
    return "set " + std::to_string(set) + (values.empty() ? "" : " (" + values + ")");
}

}  // namespace scan
