// Built without MPI: one process, which scans on its own.
#include "scan/MpiScan.h"

namespace scan {

MpiSession::MpiSession() = default;
MpiSession::~MpiSession() = default;

bool AgreeToGo(bool go, const MpiSession&) { return go; }

std::string ShareText(const std::string& text, const MpiSession&) { return text; }

std::vector<WorkerLoad> RunUnitsAcrossRanks(const ScanGrid&, UnitQueue&, UnitSink&, std::atomic<bool>&,
                                            const MpiSession&) {
    return {};
}

void ServeUnits(const ScanGrid&, std::atomic<bool>&) {}

}  // namespace scan
