#include "cli/MergeCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "cli/ScanHelpText.h"
#include "cli/ScanMessages.h"
#include "cli/ScanOptions.h"
#include "scan/ScanOutputs.h"
#include "scan/ShardMerge.h"

#include <cstdio>
#include <memory>

namespace cli {

namespace {

constexpr const char* kShardGridRefused = "the shards' grid is refused:";

}  // namespace

int RunMergeCommand(const std::vector<std::string>& arguments) {
    if (AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return kExitDone;
    }
    const std::string started = scan::UtcNow();
    std::unique_ptr<scan::ShardMerge> merge;
    try {
        const MergeOptions options = ParseMergeOptions(arguments);
        merge = std::make_unique<scan::ShardMerge>(options.directories, options.out);
    } catch (const std::exception& error) {
        // Nothing is written until every shard is read: one that cannot be read is refused too.
        return ReportScanFailure(error, kShardGridRefused, kExitBadUsage);
    }
    try {
        ScanMessages messages(/*showProgress=*/false);  // a merge runs no units
        merge->Write(scan::CommandLineText("merge", arguments), started, messages);
    } catch (const std::exception& error) {
        return ReportScanFailure(error, kShardGridRefused);
    }
    return kExitDone;
}

}  // namespace cli
