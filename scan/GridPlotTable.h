#pragma once

#include "scan/PlotSettings.h"
#include "scan/GridSets.h"

#include <toml++/toml.h>

#include <functional>
#include <string>

namespace scan {

using GridProblem = std::function<void(const toml::source_region& where, const std::string& message)>;

// The grid's [plot] table, checked against the grid whose parameters it names (after their
// ties): every problem is reported, and what is wrong is left at its default.
PlotSettings ReadPlotTable(const toml::node& node, const ScanGrid& grid, const GridProblem& problem);

}  // namespace scan
