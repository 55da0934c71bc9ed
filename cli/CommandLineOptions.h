#pragma once

#include "core/CompositionPlacer.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// Everything raftmere-sim was asked to do, already checked against what the simulation can run.
struct CommandLineOptions {
    SimulationParameters parameters;
    int runs = 1;
    std::string outputPath;
    std::optional<std::string> pngPath;
    std::optional<std::string> domainsPath;  // the Lo domains of each composition, as CSV
    bool keepRuns = false;
    PlacementGenerator generator = PlacementGenerator::Original;
    std::optional<std::uint64_t> seed;  // pcg64 only
    bool showHelp = false;
};

}  // namespace cli
