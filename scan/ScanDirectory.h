#pragma once

#include "scan/DirectoryClaim.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// What a directory given as --out holds.
struct OutDirectory {
    bool exists = false;
    bool holdsJournal = false;
    std::vector<std::string> entries;  // sorted names
};
// Throws cli::UsageError when `directory` is there but is not a directory.
OutDirectory InspectOutDirectory(const std::filesystem::path& directory);

// "a, b, c and 4 more"
std::string ListNames(const std::vector<std::string>& names, std::size_t shown = 5);

}  // namespace scan
