/*
 * Turns the arguments after "scan" or "merge" into option structs and throws UsageError, with a
 * message naming the accepted form, for any combination that could not run. WalkArguments hands
 * each option in the table with its value to one callback and each other argument to a second; the
 * parse functions only collect during the walk and check afterwards, so checks that involve
 * several options see the whole command line. Shards are kept 1-based, and the 0-based
 * --shard-index form is converted once the walk is done.
 */
#include "cli/ScanOptions.h"

#include "cli/Arguments.h"
#include "core/Utf8Path.h"
#include "scan/LocalScan.h"
#include "scan/ScanOutputs.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace cli {

namespace {

// Parses the count after the slash first, so that it can be the upper bound for the index: "2/8"
// gives index 2 of 8, while "9/8" and "0/8" fail. Text with no slash fails at once, and any
// UsageError from ParseCount is replaced by the one message that quotes the whole text.
scan::Shard ParseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    const auto bad = [&] {
        return UsageError("--shard \"" + text + "\" is not allowed: give I/N with 1 <= I <= N, such as 2/8.");
    };
    if (slash == std::string::npos) throw bad();
    scan::Shard shard;
    try {
        shard.count = ParseCount("--shard", text.substr(slash + 1), 1, scan::Shard::kMostShards);
        shard.index = ParseCount("--shard", text.substr(0, slash), 1, shard.count);
    } catch (const UsageError&) {
        throw bad();
    }
    return shard;
}

}  // namespace

ScanOptions ParseScanOptions(const std::vector<std::string>& arguments) {
    ScanOptions options;
    // hardware_concurrency may return 0 when the count is unknown; the max keeps this default at
    // one thread or more until --threads overrides it.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> grids;
    // The entries with an empty text are the ones the callback below treats as plain switches,
    // never reading their value.
    constexpr OptionForm kOptions[] = {{"--out", "the directory for the results"},
                                       {"--shard", "I/N, such as 2/8"},
                                       {"--shard-index", "I, from 0"},
                                       {"--shard-count", "N"},
                                       {"--resume", ""},
                                       {"--threads", "a whole number"},
                                       {"--dry-run", ""},
                                       {"--list", ""},
                                       {"--allow-large", ""}};
    // Collected apart from options.shard because the two must be checked against each other, and
    // against --shard, only after every argument has been seen.
    std::optional<int> shardIndex, shardCount;
    bool shardGiven = false;
    WalkArguments(
        arguments, kOptions,
        [&](const OptionForm& option, std::string_view value) {
            // An option given twice keeps its last value. The final else needs no name test:
            // --threads is the only entry of kOptions left by then.
            if (option.name == "--out") options.out = PathFromUtf8(value);
            else if (option.name == "--shard") options.shard = ParseShard(std::string(value)), shardGiven = true;
            else if (option.name == "--shard-index") shardIndex = ParseCount(option.name, value, 0, scan::Shard::kMostShards - 1);
            else if (option.name == "--shard-count") shardCount = ParseCount(option.name, value, 1, scan::Shard::kMostShards);
            else if (option.name == "--resume") options.resume = true;
            else if (option.name == "--dry-run") options.dryRun = true;
            else if (option.name == "--list") options.list = true;
            else if (option.name == "--allow-large") options.allowLarge = true;
            else options.threads = ParseCount(option.name, value, 1, scan::kMostThreads);
        },
        [&](std::string_view argument) { grids.emplace_back(argument); }, "scan");
    // The 0-based form of --shard, as job arrays number their tasks.
    if (shardIndex || shardCount) {
        // The two forms would otherwise silently overwrite each other, in whichever order they
        // came.
        if (shardGiven) throw UsageError("give either --shard I/N or --shard-index I --shard-count N, not both.");
        if (!shardIndex || !shardCount) throw UsageError("--shard-index I and --shard-count N go together.");
        // Each value was bounded only on its own, so the relation is checked here: --shard-index 8
        // --shard-count 8 fails, the highest allowed index being 7.
        if (*shardIndex >= *shardCount) {
            throw UsageError("--shard-index " + std::to_string(*shardIndex) + " is not allowed with --shard-count " +
                             std::to_string(*shardCount) + ": give I from 0 to " + std::to_string(*shardCount - 1) + ".");
        }
        // Adds one to reach the 1-based form: --shard-index 0 --shard-count 8 becomes the same
        // shard as --shard 1/8.
        options.shard = scan::Shard{*shardIndex + 1, *shardCount};
    }
    if (options.list && !options.dryRun) throw UsageError("--list goes with --dry-run: it lists the sets instead of running them.");
    if (grids.size() != 1) {
        throw UsageError(grids.empty() ? "scan needs a grid file: raftmere-sim scan GRID --out DIR."
                                      : "scan takes one grid file, but got " + std::to_string(grids.size()) + ".");
    }
    // An argument given as an empty string still counts as the one grid, so it is rejected
    // separately.
    if (grids.front().empty()) throw UsageError("the grid file's name is empty: raftmere-sim scan GRID --out DIR.");
    // A dry run only plans the scan, so it may go without an output directory.
    if (options.out.empty() && !options.dryRun) throw UsageError("scan needs --out DIR: the directory for the results.");
    options.gridPath = grids.front();
    options.commandLine = scan::CommandLineText("scan", arguments);
    return options;
}

// Every argument that is not an option is a shard directory, kept in the order given; --out is the
// only option in the table, so the callback needs no name test.
MergeOptions ParseMergeOptions(const std::vector<std::string>& arguments) {
    MergeOptions options;
    constexpr OptionForm kOptions[] = {{"--out", "the directory for the results"}};
    WalkArguments(
        arguments, kOptions, [&](const OptionForm&, std::string_view value) { options.out = PathFromUtf8(value); },
        [&](std::string_view argument) { options.directories.push_back(PathFromUtf8(argument)); }, "merge");
    if (options.directories.empty()) {
        throw UsageError("merge needs the shards' directories: raftmere-sim merge DIR... --out DIR.");
    }
    if (options.out.empty()) throw UsageError("merge needs --out DIR: the directory for the results.");
    return options;
}

}  // namespace cli
