#pragma once

#include "scan/ScanGrid.h"

#include <filesystem>

namespace fuzz {

// What a scan does with a grid it accepted before it runs a unit: the plan and its lines, the
// table of sets (for grids of a few hundred sets), and for the first and last unit the
// parameters, the description and the rows a unit's results are rebuilt from. Aborts when the
// grid contradicts itself (a unit beyond its sets, no rows).
void UseGrid(const scan::ScanGrid& grid, const std::filesystem::path& out);

// Aborts when the refusal of a grid lists no problem, or an empty one.
void CheckGridError(const scan::GridError& error);

}  // namespace fuzz
