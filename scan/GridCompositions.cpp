/*
 * Builds the default composition list from the simulation's own sweep steps, and checks a grid's
 * xc list. The list is checked first on its own and then against the cholesterol room that one
 * parameter set's lattice has.
 */
#include "scan/GridCompositions.h"

#include "format/PrintfFormat.h"

namespace scan {

namespace {

// With %.15g, up to fifteen significant digits are shown, so 0.1 prints as 0.1 rather than its
// full binary expansion.
std::string Shown(double value) { return FormatPrintf("%.15g", value); }

}  // namespace

std::vector<double> DataFileCompositions() {
    SimulationParameters sweep;
    sweep.m_bDisplayImage = false;
    std::vector<double> compositions;
    // Each value comes from CompositionOfStep rather than from k * 0.01, so the values match what
    // the sweep itself computes.
    for (int k = 0; k < CompositionCount(sweep); ++k) compositions.push_back(CompositionOfStep(sweep, k));
    return compositions;
}

std::vector<std::string> CompositionListProblems(const std::vector<double>& xc) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < xc.size(); ++i) {
        // A single value is called plain xc; in a longer list each value carries its index, as in
        // xc[2] = 0.05.
        const std::string at = xc.size() > 1 ? FormatPrintf("xc[%zu] = %s", i, Shown(xc[i]).c_str()) : "xc = " + Shown(xc[i]);
        if (xc[i] < 0.0 || xc[i] >= 2.0) {
            problems.push_back(at + " is not a composition a sweep can run: each must be at least 0 and below 2.");
        }
        // Written as a negated greater-than, so any pair that does not strictly increase is
        // reported: an equal value as a repeat, a smaller one as coming down.
        if (i > 0 && !(xc[i] > xc[i - 1])) {
            problems.push_back(at + (xc[i] == xc[i - 1] ? " repeats " : " comes down from ") + Shown(xc[i - 1]) +
                               ": the compositions must increase.");
        }
    }
    return problems;
}

std::optional<ParameterProblem> FindCompositionListProblem(const SimulationParameters& p, const std::vector<double>& xc) {
    if (xc.empty()) return std::nullopt;
    // Only the last value is checked, since in an increasing list the largest composition needs
    // the most room.
    if (auto message = FindCompositionProblem(p, xc.back())) return ParameterProblem{ParameterField::Xchol, "xc: " + *message};
    return std::nullopt;
}

}  // namespace scan
