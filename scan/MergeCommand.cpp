/*
 * Merges the shard directories of one sharded scan into one result directory. Each shard's header
 * and grid copy are read first, and the grid is parsed from the first shard's copy. CheckShards
 * then checks that the shards fit together and are finished, opening each shard's store and
 * journal. Only then is --out claimed and checked, and the results, the grid copy and the manifest
 * are written. ShardsSource serves each unit from the shard that holds it. Refusals before writing
 * exit with bad usage, and failures while writing exit as failed.
 */
#include "scan/ScanCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "core/Utf8Path.h"
#include "scan/Checksum.h"
#include "scan/ProblemList.h"
#include "scan/ScanArguments.h"
#include "scan/ScanDirectory.h"
#include "scan/ScanFiles.h"
#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOptions.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanTables.h"
#include "scan/UnitStore.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace scan {

namespace fs = std::filesystem;

namespace {

// The merge cannot go on; every line says why.
class MergeRefused : public std::runtime_error {
public:
    // Carries every problem found, so that all are printed together rather than only the first.
    explicit MergeRefused(std::vector<std::string> problems)
        : std::runtime_error("the shards cannot be merged"), m_Problems(std::move(problems)) {}
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    std::vector<std::string> m_Problems;
};

// directory, gridText and header come from ReadShardHeader; store and state are filled by
// CheckShards, and only for a shard whose store and journal could be read.
struct ShardInput {
    fs::path directory;
    std::string gridText;
    scan::JournalHeader header;
    std::unique_ptr<scan::UnitStore> store;
    std::optional<scan::JournalState> state;
};

std::string Quoted(const fs::path& path) { return cli::Quoted(Utf8FromPath(path)); }

// Turns every refusal and every read error into a UsageError that names the directory.
ShardInput ReadShardHeader(const fs::path& directory) {
    if (!scan::ScanJournal::Exists(directory)) {
        throw cli::UsageError(Quoted(directory) + " holds no scan: it has no " + scan::ScanJournal::kFileName + ".");
    }
    // Checked before anything is read, so that nothing but the scan's own regular files is opened.
    if (const std::string foreign = scan::ForeignFileInScanFolder(directory); !foreign.empty()) {
        throw cli::UsageError(Quoted(directory) + " is refused: " + foreign + "; a shard holds only the regular files its "
                              "scan writes.");
    }
    ShardInput input;
    input.directory = directory;
    std::optional<scan::JournalHeader> header;
    try {
        header = scan::ScanJournal::ReadHeader(directory);
        input.gridText = ReadGridText(directory / kGridCopy, FileOpening::Links::Refuse);
    } catch (const std::runtime_error& error) {
        throw cli::UsageError(error.what());
    }
    // A journal with no header is one whose scan ended before it wrote its header.
    if (!header) throw cli::UsageError(Quoted(directory) + " holds a scan that stopped before it began: run it again.");
    input.header = *header;
    // The grid copy must hash to the fingerprint in the header, so a copy changed after the run is
    // refused.
    if (Fingerprint(input.gridText) != input.header.fingerprint) {
        throw cli::UsageError(Quoted(directory / kGridCopy) + " is not the grid its scan ran.");
    }
    return input;
}

// The shards, each checked: one grid, one split, each shard once; then every record of each,
// believed only when its results are whole, and each shard finished. Each kind of problem lists
// its first few and counts the rest: a split into a million shards of which one is given must not
// print a million lines.
std::vector<std::string> CheckShards(std::vector<ShardInput>& inputs, const ScanGrid& grid) {
    // Every shard is measured against the first, so inputs must not be empty.
    const ShardInput& first = inputs.front();
    const int count = first.header.shard.count;
    std::map<int, const ShardInput*> byIndex;
    std::vector<std::string> problems;
    ProblemList unfitting;
    for (const ShardInput& input : inputs) {
        const Shard shard = input.header.shard;
        // The else-if chain reports one mismatch per directory: one of another grid is not also
        // checked for its count or its index.
        if (input.header.fingerprint != first.header.fingerprint) {
            unfitting.Add([&] { return Quoted(input.directory) + " is a scan of another grid than " + Quoted(first.directory) + "."; });
        } else if (shard.count != count) {
            unfitting.Add([&] {
                return Quoted(input.directory) + " holds shard " + ShardText(shard) + ", but " + Quoted(first.directory) +
                       " holds one of " + std::to_string(count) + ": the shards must split one scan alike.";
            });
        } else if (const auto placed = byIndex.emplace(shard.index, &input); !placed.second) {
            const ShardInput& earlier = *placed.first->second;
            unfitting.Add([&] {
                return "shard " + ShardText(shard) + " is given twice: " + Quoted(earlier.directory) + " and " +
                       Quoted(input.directory) + ".";
            });
        }
    }
    // Checks stop here when the directories do not split one scan alike, since the missing and
    // per-shard checks below assume one grid and one count.
    if (!unfitting.Empty()) {
        unfitting.AppendTo(problems, [](std::int64_t more) {
            return "and " + std::to_string(more) + " more directories that do not fit the others.";
        });
        return problems;
    }
    ProblemList missing;
    // Example: count 4 with shards 1, 2 and 4 given reports shard 3 of 4 as missing.
    for (int index = 1; index <= count; ++index) {
        if (!byIndex.count(index)) {
            missing.Add([&] { return "shard " + ShardText({index, count}) + " is missing: none of the directories holds it."; });
        }
    }
    // Missing shards do not stop the checks of the shards that are there, so one run reports both.
    missing.AppendTo(problems, [&](std::int64_t more) {
        return "and " + std::to_string(more) + " more shards are missing: the directories hold " +
               std::to_string(byIndex.size()) + " of the " + std::to_string(count) + " shards.";
    });
    const std::int64_t units = UnitCount(grid);
    ProblemList refused;
    for (ShardInput& input : inputs) {
        const Shard shard = input.header.shard;
        const std::string where = "shard " + ShardText(shard) + " in " + Quoted(input.directory);
        try {
            // Opened read-only and kept in the input, because ShardsSource reads the rows from it
            // later.
            input.store = std::make_unique<scan::UnitStore>(input.directory, grid, input.header.fingerprint, shard,
                                                            scan::UnitStore::Mode::Read);
        } catch (const std::runtime_error& error) {
            refused.Add([&] { return where + " cannot be read: " + error.what(); });
            continue;
        }
        try {
            input.state = scan::ScanJournal::Read(input.directory, grid, input.header, *input.store);
        } catch (const std::runtime_error& error) {
            refused.Add([&] { return where + " is refused: " + error.what(); });
            continue;
        }
        const JournalState& state = *input.state;
        // Lists the problems the state holds and counts the rest: a problemCount of 12 with 5
        // listed adds "and 7 more".
        if (state.problemCount > 0) {
            refused.Add([&] {
                std::vector<std::string> lines{where + " is refused: " + std::to_string(state.problemCount) + " record" +
                                               (state.problemCount == 1 ? "" : "s") + " of its " +
                                               scan::ScanJournal::kFileName +
                                               " cannot be believed; run the shard again with --resume:"};
                for (const std::string& problem : state.problems) lines.push_back("  " + problem);
                const auto unlisted = state.problemCount - static_cast<std::int64_t>(state.problems.size());
                if (unlisted > 0) lines.push_back("  and " + std::to_string(unlisted) + " more");
                return lines;
            });
            continue;
        }
        // A shard counts as finished only when its finished units equal its share of all units.
        const std::int64_t expected = shard.UnitsOf(units);
        if (state.finished.Count() != expected) {
            refused.Add([&] {
                return where + " is unfinished: " + std::to_string(state.finished.Count()) + " of " +
                       std::to_string(expected) + " units; finish it with raftmere-sim scan GRID --shard " +
                       ShardText(shard) + " --out DIR --resume.";
            });
        }
    }
    refused.AppendTo(problems, [](std::int64_t more) {
        return "and " + std::to_string(more) + " more shards that cannot be merged as they are.";
    });
    return problems;
}

// Checked shards (each once) in the order of their index.
std::vector<const ShardInput*> ShardsInOrder(const std::vector<ShardInput>& inputs) {
    // Each shard goes in slot index - 1. This needs CheckShards to have found nothing: the indices
    // are then 1 to count, each once, and there are count inputs.
    std::vector<const ShardInput*> ordered(inputs.size());
    for (const ShardInput& input : inputs) ordered[static_cast<std::size_t>(input.header.shard.index - 1)] = &input;
    return ordered;
}

// The finished units of all shards: unit u from shard u mod N.
class ShardsSource : public scan::UnitRowSource {
public:
    explicit ShardsSource(const std::vector<ShardInput>& inputs) : m_ByIndex(ShardsInOrder(inputs)) {}
    // Of picks slot unit mod N: with three shards, unit 7 goes to slot 1, the shard of index 2,
    // and unit 6 to the shard of index 1.
    bool Finished(std::int64_t unit) const override { return Of(unit).state->finished.Has(unit); }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        Of(unit).store->ForEachRow(unit, row);
    }

private:
    const ShardInput& Of(std::int64_t unit) const {
        return *m_ByIndex[static_cast<std::size_t>(unit % static_cast<std::int64_t>(m_ByIndex.size()))];
    }
    std::vector<const ShardInput*> m_ByIndex;
};

// --out must be new or empty, or hold the results of an earlier merge of the same grid.
void CheckMergeOut(const fs::path& out, const std::string& gridText) {
    // A missing or empty directory is accepted as it is.
    const scan::OutDirectory found = scan::InspectOutDirectory(out);
    if (found.entries.empty()) return;
    if (found.holdsJournal) {
        throw cli::UsageError("--out " + Quoted(out) + " holds a scan (" + scan::ScanJournal::kFileName +
                             "); merge into a new or empty directory.");
    }
    if (const std::string foreign = scan::ForeignFileInScanFolder(out); !foreign.empty()) {
        throw cli::UsageError("--out " + Quoted(out) + " is refused: " + foreign + "; the results of a merge are regular "
                              "files. Give a new or empty directory.");
    }
    // An earlier merge of this grid is recognised by an equal grid copy next to a manifest; a copy
    // that cannot be read leaves this false.
    bool sameMerge = false;
    try {
        sameMerge = ReadGridText(out / kGridCopy, FileOpening::Links::Refuse) == gridText &&
                    fs::exists(out / "manifest.toml");
    } catch (const std::runtime_error&) {
    }
    // When it is such a merge, every entry must be a name a merge writes; otherwise any entry at
    // all refuses the directory.
    const std::vector<std::string> ours = {"grid.toml", "manifest.toml", "plots", "runs.csv", "summary.csv"};
    for (const std::string& entry : found.entries) {
        if (!sameMerge || std::find(ours.begin(), ours.end(), entry) == ours.end()) {
            throw cli::UsageError("--out " + Quoted(out) + " holds files that are not of a merge of these shards (" +
                                 scan::ListNames(found.entries) + "); give a new or empty directory.");
        }
    }
}

}  // namespace

int RunMergeCommand(const std::vector<std::string>& arguments) {
    if (cli::AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return cli::kExitDone;
    }
    // Taken before the shards are read, so the manifest's times span the whole merge.
    const std::string started = UtcNow();
    std::vector<ShardInput> inputs;
    fs::path out;
    std::optional<ScanGrid> grid;
    std::optional<scan::DirectoryClaim> claim;
    try {
        const MergeOptions options = ParseMergeOptions(arguments);
        out = options.out;
        for (const fs::path& directory : options.directories) inputs.push_back(ReadShardHeader(directory));
        // Only the first shard's copy is parsed, since CheckShards refuses any shard whose
        // fingerprint differs from the first.
        grid = ParseScanGrid(inputs.front().gridText, Utf8FromPath(inputs.front().directory / kGridCopy));
        const std::vector<std::string> problems = CheckShards(inputs, *grid);
        // Thrown before --out is touched, so a refused merge writes nothing.
        if (!problems.empty()) throw MergeRefused(problems);
        // A directory there is claimed before it is looked at, so that one that another merge is
        // writing is refused as such, not for the files that merge has put there so far. A new
        // one is made only once the merge is known to go ahead.
        std::error_code error;
        // The error_code form keeps a missing path from throwing; a path that is not a directory
        // yet is claimed only after the checks.
        if (fs::is_directory(fs::status(out, error))) claim.emplace(out);
        CheckMergeOut(out, grid->text);
    } catch (const MergeRefused& refused) {
        PrintScanError("the shards cannot be merged, nothing was written:");
        for (const std::string& problem : refused.Problems()) PrintScanDetail(problem);
        return cli::kExitBadUsage;
    } catch (const cli::UsageError& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    } catch (const GridError& error) {
        PrintScanError("the shards' grid is refused:");
        for (const std::string& problem : error.Problems()) PrintScanDetail(problem);
        return cli::kExitBadUsage;
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    }
    try {
        if (!claim) {
            // Claimed only now, once the merge is known to go ahead.
            claim.emplace(out);
            CheckMergeOut(out, grid->text);  // another merge may have made it meanwhile
        }
        // The grid copy and the manifest are written after the results. A merge cut short before
        // both exist is therefore not taken as an earlier merge, and CheckMergeOut refuses its
        // directory.
        WriteScanResults(out, *grid, ShardsSource(inputs));
        WriteOutputFile(out / kGridCopy, grid->text);
        ScanRunInfo info;
        info.command = "merge";
        info.commandLine = CommandLineText("merge", arguments);
        // The merged result stands as one whole shard, and processes records how many shards it
        // was split into.
        info.shard = "1/1";
        info.processes = inputs.front().header.shard.count;
        // The shards' manifests are kept in the order of their index.
        for (const ShardInput* input : ShardsInOrder(inputs)) {
            info.shards.push_back(ReadShardManifest(input->directory, ShardText(input->header.shard)));
        }
        info.unitsTotal = UnitCount(*grid);
        // Every unit is counted as finished, since CheckShards refused any shard short of its
        // share.
        info.unitsFinished = info.unitsTotal;
        info.started = started;
        info.finished = UtcNow();
        WriteScanManifest(out, *grid, info);
    } catch (const cli::UsageError& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitFailed;
    }
    return cli::kExitDone;
}

}  // namespace scan
