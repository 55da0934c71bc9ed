#pragma once

#include "core/CompositionPlacer.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// A command line that cannot be run as given; the message names the option, the value and
// what is allowed.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Accepts "--option value" and "--option=value";
// a later option overrides an earlier one. "--help" (or "-h") anywhere asks for the help
// text only. Throws UsageError for anything that would not run.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments);
