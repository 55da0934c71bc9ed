/*
 * Maps how a command ended to its exit status, and prints a scan's or merge's failure before
 * returning that status.
 */
#include "cli/ExitStatus.h"

#include "cli/Arguments.h"
#include "cli/ScanMessages.h"
#include "cli/StopSignals.h"
#include "scan/Refusal.h"
#include "scan/ScanGrid.h"
#include "scan/ScanRun.h"

namespace cli {

int ExitStatusOf(const std::exception& error, int otherwise) {
    // Refusal before anything ran is recognised by exception type alone; any other exception gets
    // `otherwise`.
    const bool refused = dynamic_cast<const UsageError*>(&error) || dynamic_cast<const scan::GridError*>(&error) ||
                         dynamic_cast<const scan::Refusal*>(&error);
    return refused ? kExitBadUsage : otherwise;
}

int ExitStatusOf(scan::ScanEnd end) {
    switch (end) {
    case scan::ScanEnd::Finished: return kExitDone;
    case scan::ScanEnd::UnitsFailed:
    case scan::ScanEnd::Failed: return kExitFailed;
    case scan::ScanEnd::Stopped: break;
    }
    // A Stopped scan exits with 128 plus the signal that stopped it, or with 130 when no signal
    // was recorded here.
    return StopSignal() != 0 ? ExitStatusOfSignal(StopSignal()) : kExitStopped;
}

int ReportScanFailure(const std::exception& error, const std::string& gridRefused, int otherwise) {
    if (const auto* grid = dynamic_cast<const scan::GridError*>(&error)) {
        // A refused grid prints the caller's heading instead of what(), and then its problems as
        // details.
        PrintScanError(gridRefused);
        for (const std::string& problem : grid->Problems()) PrintScanDetail(problem);
    } else {
        PrintScanError(error.what());
        if (const auto* refusal = dynamic_cast<const scan::Refusal*>(&error)) {
            for (const std::string& problem : refusal->Problems()) PrintScanDetail(problem);
        }
    }
    return ExitStatusOf(error, otherwise);
}

}  // namespace cli
