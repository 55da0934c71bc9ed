#include "scan/ScanPlots.h"

namespace scan {

bool CanDrawScanPlots() { return false; }

void WriteScanPlots(const std::filesystem::path&, const ScanGrid&, const std::vector<SetSummary>&) {}

}  // namespace scan
