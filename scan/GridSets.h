#pragma once

#include "core/CompositionPlacer.h"
#include "core/ParameterTable.h"
#include "core/SimulationParameters.h"
#include "scan/PlotSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scan {

// The grid's model; reading it from its file is scan/ScanGrid.h, which the [plot] table's reader
// (scan/GridPlotTable.h) comes before.

// A parameter scan as the TOML grid file describes it.
struct ScanGrid {
    std::string text;  // the file as read
    int replicates = 1;
    PlacementGenerator generator = PlacementGenerator::Original;
    std::uint64_t seed = 0;
    bool domains = false;  // count the Lo domains of every composition
    // domains = "distribution": and keep how many domains of each size (in powers of two) there
    // are, for clusters.csv.
    bool sizeDistribution = false;
    // The compositions every set of a sweep runs, increasing (the xc key); in picture mode each
    // set runs its xchol alone.
    std::vector<double> compositions;
    PlotSettings plot;     // the [plot] table
    // The values of each parameter of the table (kParameters), in its order: those with a grid
    // key (the ten the grid may vary) and the mode switch, set by the grid's mode. One value, the
    // default, for each that the grid leaves out. Sets are numbered as nested loops over them in
    // this order, the last (vlo_chol) varying fastest.
    std::array<std::vector<double>, kParameters.size()> values;
    // Parameters that vary together. follows[i]: the parameter whose value i takes in every set
    // (`dy = "dx"`), i itself when it has values of its own. axis[i]: the first parameter of the
    // group i is zipped with (`zip = ["dx", "dy"]`: the lists advance together), i itself when it
    // is zipped with none. Sets are the nested loops over the axes (the parameters that are
    // their own axis and follow none).
    std::array<std::size_t, kParameters.size()> follows = Identity();
    std::array<std::size_t, kParameters.size()> axis = Identity();

    static constexpr std::array<std::size_t, kParameters.size()> Identity() {
        std::array<std::size_t, kParameters.size()> identity{};
        for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = i;
        return identity;
    }
    bool IsAxis(std::size_t i) const { return follows[i] == i && axis[i] == i; }

    bool PictureMode() const;
    // The compositions a set with parameters p runs, in order.
    std::vector<double> CompositionsOf(const SimulationParameters& p) const;
    // How many that is, the same for every set.
    std::size_t CompositionsPerSet() const { return PictureMode() ? 1 : compositions.size(); }

    std::int64_t SetCount() const;
    // Set 1 to SetCount(): the record of that combination of values.
    SimulationParameters Set(std::int64_t set) const;
    // Value of parameter `index` (of kParameters) in `set`.
    double ValueOf(std::int64_t set, std::size_t index) const;
    // Its place in the list of values it takes (that of the parameter it follows).
    std::size_t ValueIndexOf(std::int64_t set, std::size_t index) const;
    // The loop parameter `index` advances with: equal for parameters that vary together.
    std::size_t DimensionOf(std::size_t index) const { return axis[follows[index]]; }
    // The parameters with more than one value, which tell the sets apart.
    std::vector<std::size_t> VaryingParameters() const;
    // Those that the plots can tell curves apart by: in picture mode, not xchol and what varies
    // with it, which give the x axis.
    std::vector<std::size_t> PlottedParameters() const;
    // "dx = 7, xcrit = 0.35": the values of the varying parameters in `set`; empty when none varies.
    std::string VaryingValues(std::int64_t set) const;
    // "set 3 (dx = 7, xcrit = 0.35)"
    std::string DescribeSet(std::int64_t set) const;
};

// A value as the grid would spell it.
std::string GridSpelling(double value);

}  // namespace scan
