#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanRequest.h"

namespace scan {

// Whether request.out can take this scan: a new or empty directory, or, with request.resume, one
// holding a scan of the same grid and shard. Throws Refusal saying why not. Writes nothing.
void CheckScanFolder(const ScanRequest& request, const ScanGrid& grid);

}  // namespace scan
