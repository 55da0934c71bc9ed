/*
 * Merges the directories of a scan that was run in shards into one set of whole-scan results. The
 * constructor reads each shard's journal header and grid copy and parses the grid from the first
 * one. CheckShards then checks every shard against the others, opens its store and reads its
 * journal, after which `--out` is claimed and checked; nothing is written before Write. Write
 * reads units through ShardsSource, which sends unit u to shard u mod N + 1. It then writes the
 * grid copy and a manifest gathering each shard's manifest.
 */
#include "scan/ShardMerge.h"

#include "core/Utf8Path.h"
#include "scan/Checksum.h"
#include "scan/ProblemList.h"
#include "scan/Refusal.h"
#include "scan/ScanDirectory.h"
#include "scan/ScanFiles.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanTables.h"
#include "scan/UnitStore.h"

#include <algorithm>
#include <map>
#include <memory>

namespace scan {

namespace fs = std::filesystem;

// Filled in two stages: the directory, grid text and header by ReadShardHeader, then the store and
// the journal state by CheckShards. ShardsSource needs both stages.
struct ShardInput {
    fs::path directory;
    std::string gridText;
    JournalHeader header;
    std::unique_ptr<UnitStore> store;
    std::optional<JournalState> state;
};

namespace {

// Refuses a directory without a journal, with files its scan does not write, with an unreadable
// header or grid copy, with a scan that never began, or whose grid copy no longer matches the
// journal's fingerprint.
ShardInput ReadShardHeader(const fs::path& directory) {
    if (!ScanJournal::Exists(directory)) {
        throw Refusal(QuotedPath(directory) + " holds no scan: it has no " + ScanJournal::kFileName + ".");
    }
    if (const std::string foreign = ForeignFileInScanFolder(directory); !foreign.empty()) {
        throw Refusal(QuotedPath(directory) + " is refused: " + foreign + "; a shard holds only the regular files its "
                      "scan writes.");
    }
    ShardInput input;
    input.directory = directory;
    std::optional<JournalHeader> header;
    try {
        header = ScanJournal::ReadHeader(directory);
        input.gridText = ReadGridText(directory / kGridCopy, FileOpening::Links::Refuse);
    } catch (const std::runtime_error& error) {
        // Read failures become Refusal, so the caller reports every problem with a shard in one
        // way.
        throw Refusal(error.what());
    }
    if (!header) throw Refusal(QuotedPath(directory) + " holds a scan that stopped before it began: run it again.");
    input.header = *header;
    if (Fingerprint(input.gridText) != input.header.fingerprint) {
        throw Refusal(QuotedPath(directory / kGridCopy) + " is not the grid its scan ran.");
    }
    return input;
}

// The shards, each checked: one grid, one split, each shard once; then every record of each,
// believed only when its results are whole, and each shard finished. Each kind of problem lists
// its first few and counts the rest: a split into a million shards of which one is given must not
// print a million lines.
std::vector<std::string> CheckShards(std::vector<ShardInput>& inputs, const ScanGrid& grid) {
    // The first directory given is the reference that every other grid and split is compared to.
    const ShardInput& first = inputs.front();
    const int count = first.header.shard.count;
    std::map<int, const ShardInput*> byIndex;
    std::vector<std::string> problems;
    ProblemList unfitting;
    for (const ShardInput& input : inputs) {
        const Shard shard = input.header.shard;
        // The else-if chain reports only each directory's first misfit. byIndex gets a shard only
        // once its grid and split match the first's, so it holds fitting shards alone.
        if (input.header.fingerprint != first.header.fingerprint) {
            unfitting.Add([&] {
                return QuotedPath(input.directory) + " is a scan of another grid than " + QuotedPath(first.directory) + ".";
            });
        } else if (shard.count != count) {
            unfitting.Add([&] {
                return QuotedPath(input.directory) + " holds shard " + ShardText(shard) + ", but " +
                       QuotedPath(first.directory) + " holds one of " + std::to_string(count) +
                       ": the shards must split one scan alike.";
            });
        } else if (const auto placed = byIndex.emplace(shard.index, &input); !placed.second) {
            const ShardInput& earlier = *placed.first->second;
            unfitting.Add([&] {
                return "shard " + ShardText(shard) + " is given twice: " + QuotedPath(earlier.directory) + " and " +
                       QuotedPath(input.directory) + ".";
            });
        }
    }
    // Missing shards and unreadable stores are looked for only once every directory shares one
    // grid and one split; otherwise their counts would mean nothing.
    if (!unfitting.Empty()) {
        unfitting.AppendTo(problems, [](std::int64_t more) {
            return "and " + std::to_string(more) + " more directories that do not fit the others.";
        });
        return problems;
    }
    ProblemList missing;
    for (int index = 1; index <= count; ++index) {
        if (!byIndex.count(index)) {
            missing.Add([&] { return "shard " + ShardText({index, count}) + " is missing: none of the directories holds it."; });
        }
    }
    // Missing shards do not stop the checks: the shards that are there are still opened, so one
    // refusal lists every problem.
    missing.AppendTo(problems, [&](std::int64_t more) {
        return "and " + std::to_string(more) + " more shards are missing: the directories hold " +
               std::to_string(byIndex.size()) + " of the " + std::to_string(count) + " shards.";
    });
    const std::int64_t units = UnitCount(grid);
    ProblemList refused;
    for (ShardInput& input : inputs) {
        const Shard shard = input.header.shard;
        const std::string where = "shard " + ShardText(shard) + " in " + QuotedPath(input.directory);
        try {
            // Each store is opened read-only with the shard's own fingerprint and index, so a
            // store of another scan or shard fails here.
            input.store = std::make_unique<UnitStore>(input.directory, grid, input.header.fingerprint, shard,
                                                      UnitStore::Mode::Read);
        } catch (const std::runtime_error& error) {
            refused.Add([&] { return where + " cannot be read: " + error.what(); });
            continue;
        }
        try {
            input.state = ScanJournal::Read(input.directory, grid, input.header, *input.store);
        } catch (const std::runtime_error& error) {
            refused.Add([&] { return where + " is refused: " + error.what(); });
            continue;
        }
        const JournalState& state = *input.state;
        if (state.problemCount > 0) {
            refused.Add([&] {
                std::vector<std::string> lines{where + " is refused: " + std::to_string(state.problemCount) + " record" +
                                               (state.problemCount == 1 ? "" : "s") + " of its " +
                                               ScanJournal::kFileName +
                                               " cannot be believed; run the shard again with --resume:"};
                for (const std::string& problem : state.problems) lines.push_back("  " + problem);
                // The journal keeps only some problem lines; the rest are summed up in one "and N
                // more" line.
                const auto unlisted = state.problemCount - static_cast<std::int64_t>(state.problems.size());
                if (unlisted > 0) lines.push_back("  and " + std::to_string(unlisted) + " more");
                return lines;
            });
            continue;
        }
        // With 10 units and 3 shards, UnitsOf gives shard 1 units 0, 3, 6 and 9 (10/3 + 1 = 4),
        // and gives shards 2 and 3 three units each.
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
    // Slot i holds shard i+1. This relies on CheckShards having found every index from 1 to N
    // exactly once, which makes inputs.size() equal N.
    std::vector<const ShardInput*> ordered(inputs.size());
    for (const ShardInput& input : inputs) ordered[static_cast<std::size_t>(input.header.shard.index - 1)] = &input;
    return ordered;
}

// The finished units of all shards: unit u from shard u mod N.
class ShardsSource : public UnitRowSource {
public:
    explicit ShardsSource(const std::vector<ShardInput>& inputs) : m_ByIndex(ShardsInOrder(inputs)) {}
    // A unit counts as finished only when the journal of the shard holding it says so.
    bool Finished(std::int64_t unit) const override { return Of(unit).state->finished.Has(unit); }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        Of(unit).store->ForEachRow(unit, row);
    }

private:
    const ShardInput& Of(std::int64_t unit) const {
        // Shard i holds the units with u % N == i - 1, so slot u % N is its shard: with N = 8,
        // unit 19 comes from shard 4/8.
        return *m_ByIndex[static_cast<std::size_t>(unit % static_cast<std::int64_t>(m_ByIndex.size()))];
    }
    std::vector<const ShardInput*> m_ByIndex;
};

// --out must be new or empty, or hold the results of an earlier merge of the same grid.
void CheckMergeOut(const fs::path& out, const std::string& gridText) {
    const OutDirectory found = InspectOutDirectory(out);
    // A missing or empty directory needs no more checks.
    if (found.entries.empty()) return;
    if (found.holdsJournal) {
        throw Refusal("--out " + QuotedPath(out) + " holds a scan (" + ScanJournal::kFileName +
                      "); merge into a new or empty directory.");
    }
    if (const std::string foreign = ForeignFileInScanFolder(out); !foreign.empty()) {
        throw Refusal("--out " + QuotedPath(out) + " is refused: " + foreign + "; the results of a merge are regular "
                      "files. Give a new or empty directory.");
    }
    bool sameMerge = false;
    try {
        // It counts as an earlier merge only when its grid copy has the same text and a
        // manifest.toml is present. Any read error leaves this false.
        sameMerge = ReadGridText(out / kGridCopy, FileOpening::Links::Refuse) == gridText &&
                    fs::exists(out / "manifest.toml");
    } catch (const std::runtime_error&) {
    }
    const std::vector<std::string> ours = {"clusters.csv", "grid.toml", "manifest.toml", "plots", "runs.csv", "summary.csv"};
    for (const std::string& entry : found.entries) {
        // Every entry must be a name that a merge writes, and no entry at all is accepted unless
        // the directory holds an earlier merge of this grid.
        if (!sameMerge || std::find(ours.begin(), ours.end(), entry) == ours.end()) {
            throw Refusal("--out " + QuotedPath(out) + " holds files that are not of a merge of these shards (" +
                          ListNames(found.entries) + "); give a new or empty directory.");
        }
    }
}

}  // namespace

ShardMerge::ShardMerge(const std::vector<fs::path>& directories, const fs::path& out) : m_Out(out) {
    for (const fs::path& directory : directories) m_Inputs.push_back(ReadShardHeader(directory));
    // The grid is parsed from the first shard's copy; CheckShards then proves that every other
    // shard ran a grid with the same fingerprint.
    m_Grid = ParseScanGrid(m_Inputs.front().gridText, Utf8FromPath(m_Inputs.front().directory / kGridCopy));
    const std::vector<std::string> problems = CheckShards(m_Inputs, *m_Grid);
    if (!problems.empty()) throw Refusal("the shards cannot be merged, nothing was written:", problems);
    // A directory there is claimed before it is looked at, so that one that another merge is
    // writing is refused as such, not for the files that merge has put there so far. A new
    // one is made only once the merge is known to go ahead.
    std::error_code error;
    // A status error, such as a path that does not exist, leaves the claim unset until Write.
    if (fs::is_directory(fs::status(m_Out, error))) m_Claim.emplace(m_Out);
    CheckMergeOut(m_Out, m_Grid->text);
}

ShardMerge::~ShardMerge() = default;

void ShardMerge::Write(const std::string& commandLine, const std::string& started, ScanReport& report) {
    // `--out` was no directory when it was checked, so it is claimed now and checked again.
    if (!m_Claim) {
        m_Claim.emplace(m_Out);
        CheckMergeOut(m_Out, m_Grid->text);  // another merge may have made it meanwhile
    }
    // The manifest is written last, and CheckMergeOut treats a directory as an earlier merge only
    // when manifest.toml is there.
    WriteScanResults(m_Out, *m_Grid, ShardsSource(m_Inputs), report);
    WriteOutputFile(m_Out / kGridCopy, m_Grid->text);
    ScanRunInfo info;
    info.command = "merge";
    info.commandLine = commandLine;
    // The merged result is recorded as one whole scan, with processes set to the number of shards
    // that ran it.
    info.shard = "1/1";
    info.processes = m_Inputs.front().header.shard.count;
    for (const ShardInput* input : ShardsInOrder(m_Inputs)) {
        info.shards.push_back(ReadShardManifest(input->directory, ShardText(input->header.shard)));
    }
    info.unitsTotal = UnitCount(*m_Grid);
    // CheckShards refused every unfinished shard, so every unit of the grid is finished here.
    info.unitsFinished = info.unitsTotal;
    info.started = started;
    info.finished = UtcNow();
    WriteScanManifest(m_Out, *m_Grid, info);
}

}  // namespace scan
