/*
 * Runs an accepted grid through what a scan does before its first unit, and aborts where the
 * grid's own counts disagree. UseGrid checks the set, unit and row counts and plans two shards. It
 * checks the first and last sets against the parameter limits, then hands the first and last units
 * to UseUnit. UseUnit checks the unit's set and replicate range and rebuilds every seventh row.
 */
#include "fuzz/GridUse.h"

#include "core/ParameterLimits.h"
#include "scan/ScanPlan.h"
#include "scan/ScanUnits.h"

#include <cstdlib>

namespace fuzz {

namespace {

// A cost model fixed here: calibrating one runs compositions.
const scan::CostModel kCost{2e-6, 1e-9, {scan::CostCorner{1, 1e6, {{0.0, 1e-9}, {0.5, 2e-9}}}}, 0.1};
// Beyond this many sets SetTable is skipped, which keeps the work per input bounded.
constexpr std::int64_t kMostSetsListed = 300;

void UseUnit(const scan::ScanGrid& grid, std::int64_t unit) {
    const scan::ScanUnit what = scan::UnitAt(grid, unit);
    if (what.set < 1 || what.set > grid.SetCount() || what.firstReplicate < 1 ||
        what.firstReplicate + what.replicateCount - 1 > grid.replicates) {
        std::abort();
    }
    (void)scan::DescribeUnit(grid, unit);
    const scan::UnitRowBuilder builder(grid, unit);
    scan::UnitRow row;
    const scan::StoredRow none;
    for (std::int64_t r = 0; r < scan::RowsPerUnit(grid); r += 7) {
        if (!builder.Rebuild(r, none, row)) std::abort();  // no Lo at all is always possible
    }
}

}  // namespace

void UseGrid(const scan::ScanGrid& grid, const std::filesystem::path& out) {
    const std::int64_t sets = grid.SetCount();
    const std::int64_t units = scan::UnitCount(grid);
    if (sets < 1 || sets > scan::kMaxScanSets || units < sets || scan::RowsPerUnit(grid) < 1) std::abort();
    // Shard 2 of 3 plans only part of the units, next to the plan of the whole scan.
    for (const scan::Shard shard : {scan::Shard{1, 1}, scan::Shard{2, 3}}) {
        const scan::ScanPlan plan = scan::MakePlan(grid, shard, 2, kCost, out);
        (void)scan::DescribePlan(plan, grid, shard, out);
        (void)scan::PlanRefusal(plan);
    }
    (void)grid.VaryingParameters();
    (void)grid.PlottedParameters();
    if (sets <= kMostSetsListed) (void)scan::SetTable(grid);
    // With a single set both entries are 1, so that set is checked twice.
    for (const std::int64_t set : {std::int64_t{1}, sets}) {
        if (FindParameterProblem(grid.Set(set))) std::abort();  // a set no run can take was let through
        (void)grid.DescribeSet(set);
    }
    UseUnit(grid, 0);
    UseUnit(grid, units - 1);
}

void CheckGridError(const scan::GridError& error) {
    if (error.Problems().empty()) std::abort();
    for (const std::string& problem : error.Problems()) {
        if (problem.empty()) std::abort();
    }
}

}  // namespace fuzz
