#pragma once

#include "scan/GridSets.h"
#include "scan/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scan {

// Everything wrong with a grid, each problem on a line of its own.
class GridError : public std::runtime_error {
public:
    explicit GridError(std::vector<std::string> problems);
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    std::vector<std::string> m_Problems;
};

// Most sets a grid may have.
inline constexpr std::int64_t kMaxScanSets = 10'000'000;
// Largest grid file, and how deep its tables, lists and dotted keys may nest.
inline constexpr std::size_t kMaxGridBytes = 1 << 20;
inline constexpr std::size_t kMaxGridDepth = 16;
// Refused sets listed by name; the rest are counted.
inline constexpr std::size_t kRefusedSetsListed = 10;

// Reads the TOML text of a grid (`name` is used in messages). Throws GridError listing every
// problem: TOML syntax, unknown keys, wrong types, empty or wrong-signed ranges, and every set
// that the simulation would refuse, with its reason.
ScanGrid ParseScanGrid(const std::string& text, const std::string& name);

// The text of a grid file: a regular file of at most kMaxGridBytes (more is read no further);
// anything else, or a file that cannot be read, is a GridError naming what it is. A symbolic
// link is followed only where `links` allows: a grid the user names may be one, the copy in a
// scan folder may not.
std::string ReadGridText(const std::filesystem::path& path, FileOpening::Links links = FileOpening::Links::Follow);

// Reads and parses the grid file.
ScanGrid ReadScanGrid(const std::string& path);

}  // namespace scan
