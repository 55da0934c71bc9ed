#pragma once

#include "scan/DirectoryClaim.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scan {

// The copy of the grid in a scan's directory.
inline constexpr const char* kGridCopy = "grid.toml";

// What a directory given as --out holds.
struct OutDirectory {
    bool exists = false;
    bool holdsJournal = false;
    std::vector<std::string> entries;  // sorted names
};
// Throws Refusal when `directory` is there but is not a directory.
OutDirectory InspectOutDirectory(const std::filesystem::path& directory);

// The names a scan or merge reads or replaces in a scan folder or shard: its journal and the
// journal's ".new", the unit results, the grid, the manifest, the tables and the plots.
const std::vector<std::string>& ScanFolderNames();

// Why `directory` cannot be read or written as a scan folder: the first of ScanFolderNames that
// is there as anything but what the program makes (a regular file, of one name where it is
// written in place; "plots" a directory of regular files), such as
// "\"out/finished-units.log.new\" is a symbolic link, not a regular file"; empty when there is
// none. Looks without following links or opening anything, so that a command refuses the folder
// before it writes anything; each file is checked again as it is opened (RegularFile).
std::string ForeignFileInScanFolder(const std::filesystem::path& directory);

// "\"dir/name\"", for messages.
std::string QuotedPath(const std::filesystem::path& path);

// "a, b, c and 4 more"
std::string ListNames(const std::vector<std::string>& names, std::size_t shown = 5);

}  // namespace scan
