#include "scan/ScanPlots.h"

bool CanDrawScanPlots() { return false; }

void WriteScanPlots(const std::filesystem::path&, const ScanGrid&, const std::vector<SetSummary>&) {}
