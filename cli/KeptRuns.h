#pragma once

#include <optional>
#include <string>

namespace cli {

// The name under which run `run` of `runs` is kept: the run number, zero-padded to the width
// of `runs`, goes before the extension of the file name ("Simulation Data.txt" becomes
// "Simulation Data.run2.txt"), or after a name without one.
std::string KeptRunPath(const std::string& path, int run, int runs);

// The run whose kept copy of `baseName` is called `name` (file names without directories),
// if any of runs 1 to `runs` is.
std::optional<int> KeptRunNumber(const std::string& name, const std::string& baseName, int runs);

}  // namespace cli
