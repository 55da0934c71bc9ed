#pragma once

#include "core/CompositionPlacer.h"

#include <optional>

// The rule for a run's seed, the same for the command line and the scan grid: the pcg64
// generator needs one, so that its runs can be repeated; the original generator takes none.
enum class SeedProblem {
    Missing,  // pcg64 without a seed
    Unused,   // a seed for the original generator
};

inline std::optional<SeedProblem> FindSeedProblem(PlacementGenerator generator, bool seedGiven) {
    if (generator == PlacementGenerator::Pcg64 && !seedGiven) return SeedProblem::Missing;
    if (generator == PlacementGenerator::Original && seedGiven) return SeedProblem::Unused;
    return std::nullopt;
}

// Why the rule holds, for the end of a message that names the settings as its reader spells them.
inline const char* SeedRuleReason(SeedProblem problem) {
    return problem == SeedProblem::Missing ? "the seed makes the runs repeatable"
                                           : "the original generator always starts from the same state";
}
