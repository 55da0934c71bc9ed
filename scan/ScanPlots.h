#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanTables.h"

#include <filesystem>
#include <vector>

namespace scan {

// Whether this raftmere-sim draws plots: they need Qt, which a build may go without
// (ScanPlots.cpp with Qt, ScanPlotsUnavailable.cpp without).
bool CanDrawScanPlots();

// How many plots WriteScanPlots draws for the grid, each as SVG and PNG.
int ScanPlotCount(const ScanGrid& grid);

// mXLo and AveMolVol (and, when the grid counts domains, the largest domain's share) against
// Xc, one curve per set with its 95 % band, as SVG and PNG files in `directory`. Their text
// needs a Qt application (plot::OffscreenApplication where there is no display); without one
// this throws std::logic_error.
void WriteScanPlots(const std::filesystem::path& directory, const ScanGrid& grid,
                    const std::vector<SetSummary>& summaries);

}  // namespace scan
