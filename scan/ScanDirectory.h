#pragma once

#include "core/FileDescriptor.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// The output directory of a scan or merge, held for as long as one writes it: made when missing
// and locked, so that a second scan or merge of the same directory is refused instead of mixing
// its files in. Throws cli::UsageError when another holds it, std::runtime_error when it cannot be
// made.
class DirectoryClaim {
public:
    explicit DirectoryClaim(const std::filesystem::path& directory);

private:
    FileDescriptor m_Fd;
};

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
