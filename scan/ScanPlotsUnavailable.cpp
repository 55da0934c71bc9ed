/*
 * Says plot drawing is not possible, counts no plots and writes nothing.
 */
#include "scan/ScanPlots.h"

namespace scan {

bool CanDrawScanPlots() { return false; }

int ScanPlotCount(const ScanGrid&) { return 0; }

void WriteScanPlots(const std::filesystem::path&, const ScanGrid&, const std::vector<SetSummary>&) {}

}  // namespace scan
