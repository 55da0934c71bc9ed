#pragma once

#include "core/CompositionPlacer.h"
#include "core/ParameterTable.h"
#include "core/SimulationParameters.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scan {

// A parameter scan as the TOML grid file describes it.
struct ScanGrid {
    std::string text;  // the file as read
    int replicates = 1;
    PlacementGenerator generator = PlacementGenerator::Original;
    std::uint64_t seed = 0;
    bool domains = false;  // count the Lo domains of every composition
    // The values of each parameter of the table (kParameters), in its order: those with a grid
    // key (the ten the grid may vary) and the mode switch, set by the grid's mode. One value, the
    // default, for each that the grid leaves out. Sets are numbered as nested loops over them in
    // this order, the last (vlo_chol) varying fastest.
    std::array<std::vector<double>, kParameters.size()> values;

    bool PictureMode() const;

    std::int64_t SetCount() const;
    // Set 1 to SetCount(): the record of that combination of values.
    SimulationParameters Set(std::int64_t set) const;
    // Value of parameter `index` (of kParameters) in `set`.
    double ValueOf(std::int64_t set, std::size_t index) const;
    // The parameters with more than one value, which tell the sets apart.
    std::vector<std::size_t> VaryingParameters() const;
    // "dx = 7, xcrit = 0.35": the values of the varying parameters in `set`; empty when none varies.
    std::string VaryingValues(std::int64_t set) const;
    // "set 3 (dx = 7, xcrit = 0.35)"
    std::string DescribeSet(std::int64_t set) const;
};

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

// Reads the TOML text of a grid (`name` is used in messages). Throws GridError listing every
// problem: TOML syntax, unknown keys, wrong types, empty or wrong-signed ranges, and every set
// that the simulation would refuse, with its reason.
ScanGrid ParseScanGrid(const std::string& text, const std::string& name);

// Reads the grid file; a file that cannot be read is a GridError too.
ScanGrid ReadScanGrid(const std::string& path);

}  // namespace scan
