#include "cli/ScanCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "cli/ScanHelpText.h"
#include "cli/ScanMessages.h"
#include "cli/ScanOptions.h"
#include "cli/StopSignals.h"
#include "scan/MpiScan.h"
#include "scan/ScanFolderCheck.h"
#include "scan/ScanGrid.h"
#include "scan/ScanPlan.h"
#include "scan/ScanRun.h"

#include <cstdio>
#include <optional>
#include <unistd.h>  // isatty, in MinGW too

namespace cli {

namespace {

constexpr const char* kGridRefused = "the grid is refused, nothing was run:";

// Plans the scan on rank 0: prints the plan, and the sets with --list. Returns the exit status
// when the scan ends here (a dry run, a refused plan), nothing when it goes on.
std::optional<int> PlanScan(const ScanOptions& options, const scan::ScanGrid& grid, const scan::MpiSession& session) {
    const int parallel = session.Distributed() ? session.Size() : options.threads;
    const scan::ScanPlan plan = scan::MakePlan(grid, options.shard, parallel, scan::CalibrateCostModel(grid), options.out);
    const std::vector<std::string> lines = scan::DescribePlan(plan, grid, options.shard, options.out);
    PrintScanError(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) PrintScanDetail(lines[i]);
    if (options.list) std::fputs(scan::SetTable(grid).c_str(), stdout);
    if (options.dryRun) return kExitDone;
    if (const auto refusal = scan::PlanRefusal(plan); refusal && !options.allowLarge) {
        PrintScanError(*refusal + "; nothing was run. Give --allow-large to run it all the same, or split the grid "
                       "(or run it as shards with --shard I/N).");
        return kExitBadUsage;
    }
    return std::nullopt;
}

// What rank 0 does before any unit runs: reads the options and the grid, looks at the directory
// and plans. The scan goes on when this returns nothing; otherwise it ends with that status.
std::optional<int> PrepareScan(const std::vector<std::string>& arguments, const scan::MpiSession& session,
                               std::optional<ScanOptions>& options, std::optional<scan::ScanGrid>& grid) {
    try {
        options = ParseScanOptions(arguments);
        grid = scan::ReadScanGrid(options->gridPath);
        if (!options->out.empty()) scan::CheckScanFolder(*options, *grid);
        return PlanScan(*options, *grid, session);
    } catch (const std::exception& error) {
        return ReportScanFailure(error, kGridRefused);
    }
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& arguments) {
    if (AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return kExitDone;
    }
    scan::MpiSession session;
    const bool leader = session.Rank() == 0;
    // Rank 0 alone reads the grid, speaks and touches the directory; the others get the grid's text.
    std::optional<ScanOptions> options;
    std::optional<scan::ScanGrid> grid;
    const std::optional<int> ended = leader ? PrepareScan(arguments, session, options, grid) : std::nullopt;
    if (!scan::AgreeToGo(!ended, session)) return leader ? *ended : kExitBadUsage;
    // From here on Ctrl-C lets the units under way go, keeps the finished ones, and lets a
    // result file being written be completed.
    const WorkStopsItself stopBetweenUnits;
    if (!leader) {
        scan::ServeUnits(scan::ParseScanGrid(scan::ShareText({}, session), "grid"), StopFlag());
        return kExitDone;
    }
    scan::ShareText(grid->text, session);
    try {
        ScanMessages messages(isatty(STDERR_FILENO) == 1);
        return ExitStatusOf(scan::RunScan(*options, *grid, session, StopFlag(), messages));
    } catch (const std::exception& error) {
        return ReportScanFailure(error, kGridRefused);
    }
}

}  // namespace cli
