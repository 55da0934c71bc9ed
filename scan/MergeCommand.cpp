#include "scan/ScanCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "core/Utf8Path.h"
#include "scan/ScanArguments.h"
#include "scan/ScanFiles.h"
#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOutputs.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

namespace scan {

namespace fs = std::filesystem;

namespace {

struct ShardInput {
    fs::path directory;
    std::string gridText;
    JournalContents journal;
};

ShardInput ReadShard(const fs::path& directory) {
    if (!ScanJournal::Exists(directory)) {
        throw cli::UsageError("\"" + Utf8FromPath(directory) + "\" holds no scan: it has no " + ScanJournal::kFileName + ".");
    }
    ShardInput input{directory, {}, ScanJournal::Read(directory)};
    try {
        input.gridText = ReadWholeFile(directory / kGridCopy);
    } catch (const std::runtime_error& error) {
        throw cli::UsageError(error.what());
    }
    if (Fingerprint(input.gridText) != input.journal.fingerprint) {
        throw cli::UsageError("\"" + Utf8FromPath(directory / kGridCopy) + "\" is not the grid its scan ran.");
    }
    return input;
}

// The shards, in order, each checked: one grid, one split, each shard once and finished.
std::vector<UnitRecord> CombineShards(const std::vector<ShardInput>& inputs, const ScanGrid& grid) {
    const ShardInput& first = inputs.front();
    const int count = first.journal.shard.count;
    std::map<int, const ShardInput*> byIndex;
    std::vector<std::string> problems;
    for (const ShardInput& input : inputs) {
        const Shard shard = input.journal.shard;
        const std::string where = "\"" + Utf8FromPath(input.directory) + "\"";
        if (input.journal.fingerprint != first.journal.fingerprint) {
            problems.push_back(where + " is a scan of another grid than \"" + Utf8FromPath(first.directory) + "\".");
        } else if (shard.count != count) {
            problems.push_back(where + " holds shard " + ShardText(shard) + ", but \"" + Utf8FromPath(first.directory) +
                               "\" holds one of " + std::to_string(count) + ": the shards must split one scan alike.");
        } else if (auto [it, added] = byIndex.emplace(shard.index, &input); !added) {
            problems.push_back("shard " + ShardText(shard) + " is given twice: \"" + Utf8FromPath(it->second->directory) +
                               "\" and " + where + ".");
        }
    }
    if (problems.empty()) {
        for (int index = 1; index <= count; ++index) {
            if (!byIndex.count(index)) {
                problems.push_back("shard " + ShardText({index, count}) + " is missing: none of the directories holds it.");
            }
        }
    }
    std::vector<UnitRecord> records;
    for (const auto& [index, input] : byIndex) {
        const Shard shard = input->journal.shard;
        std::int64_t expected = 0;
        for (std::int64_t unit = 0; unit < UnitCount(grid); ++unit) expected += shard.Holds(unit) ? 1 : 0;
        const auto finished = static_cast<std::int64_t>(input->journal.records.size());
        if (finished != expected) {
            problems.push_back("shard " + ShardText(shard) + " in \"" + Utf8FromPath(input->directory) + "\" is unfinished: " +
                               std::to_string(finished) + " of " + std::to_string(expected) +
                               " units; finish it with raftmere-sim scan GRID --shard " + ShardText(shard) +
                               " --out DIR --resume.");
        }
        records.insert(records.end(), input->journal.records.begin(), input->journal.records.end());
    }
    if (!problems.empty()) {
        std::string message = "the shards cannot be merged, nothing was written:";
        for (const std::string& problem : problems) message += "\n  " + problem;
        throw cli::UsageError(message);
    }
    return records;
}

}  // namespace

int RunMergeCommand(const std::vector<std::string>& arguments) {
    if (cli::AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return cli::kExitDone;
    }
    const std::string started = UtcNow();
    std::vector<ShardInput> inputs;
    fs::path out;
    std::optional<ScanGrid> grid;
    std::vector<UnitRecord> records;
    try {
        std::vector<std::string> directories;
        constexpr cli::OptionForm kOptions[] = {{"--out", "the directory for the results"}};
        cli::WalkArguments(
            arguments, kOptions, [&](const cli::OptionForm&, std::string_view value) { out = PathFromUtf8(value); },
            [&](std::string_view argument) { directories.emplace_back(argument); }, "merge");
        if (directories.empty()) throw cli::UsageError("merge needs the shards' directories: raftmere-sim merge DIR... --out DIR.");
        if (out.empty()) throw cli::UsageError("merge needs --out DIR: the directory for the results.");
        for (const std::string& directory : directories) inputs.push_back(ReadShard(PathFromUtf8(directory)));
        grid = ParseScanGrid(inputs.front().gridText, Utf8FromPath(inputs.front().directory / kGridCopy));
        records = CombineShards(inputs, *grid);
        if (fs::exists(out) && !fs::is_directory(out)) throw cli::UsageError("--out \"" + Utf8FromPath(out) + "\" is a file; give a directory.");
    } catch (const cli::UsageError& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    } catch (const GridError& error) {
        PrintScanError(std::string("the shards' grid is refused: ") + error.what());
        return cli::kExitBadUsage;
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    }
    try {
        fs::create_directories(out);
        WriteScanResults(out, *grid, records);
        ScanRunInfo info;
        info.command = "merge";
        info.shard = "1/1";
        info.processes = inputs.front().journal.shard.count;
        info.unitsTotal = UnitCount(*grid);
        info.unitsFinished = static_cast<std::int64_t>(records.size());
        info.started = started;
        info.finished = UtcNow();
        WriteScanManifest(out, *grid, info);
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitFailed;
    }
    return cli::kExitDone;
}

}  // namespace scan
