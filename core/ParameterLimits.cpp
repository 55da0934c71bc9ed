/*
 * Checks a run's parameters in a fixed order and turns the first problem found into a message that
 * names the value and what is allowed. FindGivenParameterProblem checks every table entry before
 * the combined checks. FindParameterProblem table-checks only Nx and Ny, then checks the lattice's
 * size, the probe windows against the halo and, in picture mode, the composition. CheckParameters
 * throws ParameterError with that message.
 */
#include "core/ParameterLimits.h"

#include "format/PrintfFormat.h"
#include "core/RandomGenerator.h"
#include "core/SimulationError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Wraps FindValueProblem for one table entry and tags its message with the entry's field, so a
// caller can point at the parameter.
std::optional<ParameterProblem> FindTableProblem(const ParameterDescriptor& parameter, const SimulationParameters& p) {
    if (auto message = FindValueProblem(parameter, parameter.Get(p))) {
        return ParameterProblem{parameter.field, std::move(*message)};
    }
    return std::nullopt;
}

// Only a side above halo + 1 is a problem here. A window of 0 or fewer points passes, and only the
// table's limit of 1 in FindGivenParameterProblem refuses it.
std::optional<ParameterProblem> CheckWindow(ParameterField field, const char* name, std::int32_t value,
                                            std::int32_t nx) {
    const std::int32_t halo = HaloWidth(nx);
    if (value <= halo + 1) return std::nullopt;
    return ParameterProblem{field, FormatPrintf("Domain size %s = %d does not fit the lattice: with Nx = %d the "
                                                "halo is %d points wide, so the probe window may be at most "
                                                "%d points along x and along y.",
                                                name, value, nx, halo, halo + 1)};
}

// The distinct points the placement can draw: an index along an axis comes from one of 32768
// random values.
std::int64_t PlaceablePointCount(std::int32_t nx, std::int32_t ny) {
    // With Nx = 40000 and Ny = 100 the placement can reach 32768 * 100 = 3276800 points, because
    // the indices from 32768 to 39999 never come up.
    constexpr std::int64_t kRandomValues = RandomGenerator::kMaxValue + 1;
    return std::min<std::int64_t>(nx, kRandomValues) * std::min<std::int64_t>(ny, kRandomValues);
}

}  // namespace

std::optional<std::string> FindCompositionProblem(const SimulationParameters& p, double x) {
    const std::string shown = FormatParameterValue(x);
    // An x of 2 or more would make 2 - x zero or negative in the count below.
    if (!(x < 2.0) || std::isinf(x)) {  // NaN fails the comparison
        return "Cholesterol mole fraction = " + shown + " is not allowed: it must be a finite number below 2.";
    }
    const std::int32_t n = LatticePointCount(p);
    // The count is N x / (2 - x), rounded by adding 0.5 before it is truncated. For example, N =
    // 10000 and x = 0.5 give 3333.33 + 0.5 = 3833.83, so 3333 molecules.
    const double count = static_cast<double>(n) * x / (2.0 - x) + 0.5;
    const std::int64_t placeable = PlaceablePointCount(p.m_Nx, p.m_Ny);
    // The count is at least placeable + 1 exactly when its truncation exceeds placeable. The check
    // is done in double, so a huge count cannot overflow.
    if (count >= static_cast<double>(placeable) + 1.0) {
        // The largest x whose count still fits: N x / (2 - x) + 0.5 < placeable + 1.
        const double limit = 2.0 * (static_cast<double>(placeable) + 0.5) /
                             (static_cast<double>(n) + static_cast<double>(placeable) + 0.5);
        return FormatPrintf("Cholesterol mole fraction = %s is not allowed: it asks for %.0f cholesterol "
                            "molecules, but on a lattice of %d x %d at most %lld points can hold one, so the "
                            "mole fraction must be below %.6f.",
                            shown.c_str(), std::floor(count), p.m_Nx, p.m_Ny,
                            static_cast<long long>(placeable), limit);
    }
    // DPPC count (N - mChol) / 2 is computed in 32 bits.
    if (static_cast<double>(n) - std::trunc(count) > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return FormatPrintf("Cholesterol mole fraction = %s is not allowed: so negative a value gives more "
                            "DPPC molecules than can be counted on a lattice of %d x %d.",
                            shown.c_str(), p.m_Nx, p.m_Ny);
    }
    return std::nullopt;
}

std::optional<ParameterProblem> FindParameterProblem(const SimulationParameters& p) {
    // Only the two sides are table-checked here. A run therefore accepts values that
    // FindGivenParameterProblem refuses, such as Dx = 0.
    for (const ParameterField side : {ParameterField::Nx, ParameterField::Ny}) {
        if (auto problem = FindTableProblem(Parameter(side), p)) return problem;
    }
    // The product is computed in 64 bits because two sides of 65539 give 4295360521 points, which
    // would overflow 32 bits.
    const std::int64_t points = static_cast<std::int64_t>(p.m_Nx) * p.m_Ny;
    if (points > std::numeric_limits<std::int32_t>::max()) {
        return ParameterProblem{ParameterField::Ny,
                                FormatPrintf("Lattice %d x %d is not allowed: it has %lld points, and a lattice "
                                             "may have at most %d.",
                                             p.m_Nx, p.m_Ny, static_cast<long long>(points),
                                             std::numeric_limits<std::int32_t>::max())};
    }
    // Both windows are measured against the halo of Nx, since Ny is not passed to HaloWidth.
    if (auto problem = CheckWindow(ParameterField::Dx, "Dx", p.m_Dx, p.m_Nx)) return problem;
    if (auto problem = CheckWindow(ParameterField::Dy, "Dy", p.m_Dy, p.m_Nx)) return problem;
    // Only picture mode uses m_Xchol. The compositions of a sweep are not checked here.
    if (p.m_bDisplayImage) {
        if (auto message = FindCompositionProblem(p, p.m_Xchol)) {
            return ParameterProblem{ParameterField::Xchol, *message};
        }
    }
    return std::nullopt;
}

std::optional<ParameterProblem> FindGivenParameterProblem(const SimulationParameters& p) {
    // The table comes first, in its own order, so any value outside its limits is reported before
    // a combined problem. Nx and Ny then pass their table check a second time.
    for (const ParameterDescriptor& parameter : kParameters) {
        if (auto problem = FindTableProblem(parameter, p)) return problem;
    }
    return FindParameterProblem(p);
}

void CheckParameters(const SimulationParameters& p) {
    if (auto problem = FindParameterProblem(p)) throw ParameterError(problem->message);
}
