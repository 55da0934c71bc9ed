// The grid reader: a grid file's TOML text, as "raftmere-sim scan GRID" reads it, then what the
// scan does with the grid before its first unit runs (the plan, the sets, each unit's rows).

#include "fuzz/FuzzScratch.h"
#include "fuzz/GridUse.h"

#include "scan/ScanGrid.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    scan::ScanGrid grid;
    try {
        grid = scan::ParseScanGrid(text, "grid.toml");
    } catch (const scan::GridError& error) {
        fuzz::CheckGridError(error);
        return 0;
    }
    fuzz::UseGrid(grid, fuzz::ScratchDirectory());
    return 0;
}
