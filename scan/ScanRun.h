#pragma once

#include "scan/MpiScan.h"
#include "scan/ScanGrid.h"
#include "scan/ScanReport.h"
#include "scan/ScanRequest.h"

#include <atomic>

namespace scan {

// How a scan ended; every end but Failed before the units began keeps the finished units for a
// resumed scan.
enum class ScanEnd {
    Finished,     // every unit, and the results written
    UnitsFailed,  // the others finished and written; the failed ones named
    Stopped,      // `stop` was set (or a rank gave up a unit): the finished units kept
    Failed,       // a file could not be written; the finished units kept
};

// Runs the scan of `grid` into request.out (rank 0 of `session`; the other ranks serve units):
// claims and checks the directory, starts or resumes its record, runs the units not yet
// finished until `stop` is set, and writes the results and the manifest. Says on `report` what
// happens. Throws Refusal when the directory cannot take the scan, and std::runtime_error when it
// cannot be prepared; whatever goes wrong once units run is said and ends the scan as Failed.
ScanEnd RunScan(const ScanRequest& request, const ScanGrid& grid, const MpiSession& session, std::atomic<bool>& stop,
                ScanReport& report);

}  // namespace scan
