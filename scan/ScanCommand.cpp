#include "ScanCommand.h"

#include "LocalScan.h"
#include "MpiScan.h"
#include "ScanFiles.h"
#include "ScanGrid.h"
#include "ScanJournal.h"
#include "ScanOutputs.h"
#include "ScanProgress.h"
#include "UnitQueue.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGridCopy = "grid.toml";

class ScanUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void PrintError(const std::string& message) { std::fprintf(stderr, "raftmere-sim: %s\n", message.c_str()); }

// Set by Ctrl-C (or a polite kill): units under way are given up, finished ones are kept.
std::atomic<bool> g_Stop = false;
extern "C" void RequestStop(int) { g_Stop.store(true); }

class StopOnSignals {
public:
    StopOnSignals() {
        struct sigaction action {};
        action.sa_handler = RequestStop;
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, &m_Previous[signal == SIGINT ? 0 : 1]);
    }
    ~StopOnSignals() {
        sigaction(SIGINT, &m_Previous[0], nullptr);
        sigaction(SIGTERM, &m_Previous[1], nullptr);
    }

private:
    struct sigaction m_Previous[2] {};
};

struct ScanOptions {
    std::string gridPath;
    fs::path out;
    Shard shard;
    bool resume = false;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

int ParseCount(const std::string& option, const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw ScanUsageError(option + " \"" + text + "\" is not allowed: give a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ".");
    }
    return value;
}

Shard ParseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    const auto bad = [&] {
        return ScanUsageError("--shard \"" + text + "\" is not allowed: give I/N with 1 <= I <= N, such as 2/8.");
    };
    if (slash == std::string::npos) throw bad();
    Shard shard;
    try {
        shard.count = ParseCount("--shard", text.substr(slash + 1), 1, 1'000'000);
        shard.index = ParseCount("--shard", text.substr(0, slash), 1, shard.count);
    } catch (const ScanUsageError&) {
        throw bad();
    }
    return shard;
}

// Splits "--name value" and "--name=value"; calls `option` for each option and `positional`
// for everything else.
template <typename Option, typename Positional>
void WalkArguments(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
                   Option option, Positional positional) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0) {
            positional(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const bool takesValue = std::find(valued.begin(), valued.end(), name) != valued.end();
        if (!takesValue) {
            if (equals != std::string::npos) throw ScanUsageError(name + " takes no value, but got \"" + argument + "\".");
            option(name, std::string());
        } else if (equals != std::string::npos) {
            option(name, argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
            option(name, arguments[++i]);
        } else {
            throw ScanUsageError(name + " needs a value.");
        }
    }
}

ScanOptions ParseScanOptions(const std::vector<std::string>& arguments) {
    ScanOptions options;
    std::vector<std::string> grids;
    WalkArguments(arguments, {"--out", "--shard", "--threads"},
        [&](const std::string& name, const std::string& value) {
            if (name == "--out") options.out = value;
            else if (name == "--shard") options.shard = ParseShard(value);
            else if (name == "--threads") options.threads = ParseCount(name, value, 1, 1024);
            else if (name == "--resume") options.resume = true;
            else throw ScanUsageError("unknown option \"" + name + "\" for scan; it takes --out, --shard, --resume and --threads.");
        },
        [&](const std::string& argument) { grids.push_back(argument); });
    if (grids.size() != 1) {
        throw ScanUsageError(grids.empty() ? "scan needs a grid file: raftmere-sim scan GRID --out DIR."
                                           : "scan takes one grid file, but got " + std::to_string(grids.size()) + ".");
    }
    if (options.out.empty()) throw ScanUsageError("scan needs --out DIR: the directory for the results.");
    options.gridPath = grids.front();
    return options;
}

// Collects the units as they end: into the journal first, then into memory and the progress.
class ScanCollector : public UnitSink {
public:
    ScanCollector(const ScanGrid& grid, ScanJournal& journal, std::vector<UnitRecord> done, std::int64_t total,
                  bool showProgress)
        : m_Grid(grid), m_Journal(journal), m_Records(std::move(done)) {
        if (showProgress) m_Progress.emplace(total, static_cast<std::int64_t>(m_Records.size()));
    }
    void Finished(const UnitRecord& record) override {
        m_Journal.Append(record);
        m_Records.push_back(record);
        Show();
    }
    void Failed(std::int64_t unit, const std::string& reason) override {
        if (m_Progress) m_Progress->Finish();
        m_Failures.push_back(DescribeUnit(m_Grid, unit) + ": " + reason);
        PrintError(m_Failures.back());
        Show();
    }
    void Finish() {
        if (m_Progress) m_Progress->Finish();
    }
    const std::vector<UnitRecord>& Records() const { return m_Records; }
    const std::vector<std::string>& Failures() const { return m_Failures; }

private:
    void Show() {
        if (m_Progress) m_Progress->Update(static_cast<std::int64_t>(m_Records.size()), static_cast<std::int64_t>(m_Failures.size()));
    }
    const ScanGrid& m_Grid;
    ScanJournal& m_Journal;
    std::vector<UnitRecord> m_Records;
    std::vector<std::string> m_Failures;
    std::optional<ScanProgress> m_Progress;
};

bool ShowHelpIfAsked(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(ScanHelpText().c_str(), stdout);
            return true;
        }
    }
    return false;
}

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

// Checks the output directory and reads what an earlier run of the same scan left there.
std::vector<UnitRecord> PrepareDirectory(const ScanOptions& options, const ScanGrid& grid) {
    const fs::path& out = options.out;
    if (fs::exists(out) && !fs::is_directory(out)) {
        throw ScanUsageError("--out \"" + out.string() + "\" is a file; give a directory.");
    }
    if (!ScanJournal::Exists(out)) return {};
    if (!options.resume) {
        throw ScanUsageError("\"" + out.string() + "\" already holds a scan (" + ScanJournal::kFileName +
                             "); add --resume to continue it, or choose another directory.");
    }
    JournalContents contents = ScanJournal::Read(out);
    if (contents.fingerprint != Fingerprint(grid.text)) {
        throw ScanUsageError("--resume: \"" + out.string() + "\" holds a scan of another grid (its " + kGridCopy +
                             " differs from \"" + options.gridPath + "\").");
    }
    if (contents.shard.index != options.shard.index || contents.shard.count != options.shard.count) {
        throw ScanUsageError("--resume: \"" + out.string() + "\" holds shard " + ShardText(contents.shard) +
                             ", not " + ShardText(options.shard) + ".");
    }
    return std::move(contents.records);
}

int Scan(const ScanOptions& options, const ScanGrid& grid, std::vector<UnitRecord> done, const MpiSession& session) {
    ScanRunInfo info;
    info.command = "scan";
    info.shard = ShardText(options.shard);
    info.processes = session.Size();
    info.threads = session.Distributed() ? 1 : options.threads;
    info.started = UtcNow();

    std::vector<std::int64_t> pending;
    {
        std::vector<bool> finished(static_cast<std::size_t>(UnitCount(grid)), false);
        for (const UnitRecord& record : done) finished[static_cast<std::size_t>(record.unit)] = true;
        for (std::int64_t unit = 0; unit < UnitCount(grid); ++unit) {
            if (options.shard.Holds(unit)) {
                ++info.unitsTotal;
                if (!finished[static_cast<std::size_t>(unit)]) pending.push_back(unit);
            }
        }
    }
    const bool fresh = !ScanJournal::Exists(options.out);
    fs::create_directories(options.out);
    if (fresh) WriteOutputFile(options.out / kGridCopy, grid.text);
    ScanJournal journal(options.out, Fingerprint(grid.text), options.shard, !fresh);
    ScanCollector collector(grid, journal, std::move(done), info.unitsTotal, isatty(STDERR_FILENO) == 1);
    UnitQueue queue(std::move(pending));
    if (session.Distributed()) {
        info.loads = RunUnitsAcrossRanks(grid, queue, collector, g_Stop, session);
    } else {
        info.loads = RunUnitsLocally(grid, queue, options.threads, collector, g_Stop);
    }
    collector.Finish();
    info.unitsFinished = static_cast<std::int64_t>(collector.Records().size());
    info.failures = collector.Failures();
    if (g_Stop.load()) {
        PrintError("stopped: " + std::to_string(info.unitsFinished) + " of " + std::to_string(info.unitsTotal) +
                   " units are finished and kept in \"" + options.out.string() +
                   "\"; run the same command with --resume to do the rest.");
        return kScanInterrupted;
    }
    if (options.shard.count == 1) WriteScanResults(options.out, grid, collector.Records());
    info.finished = UtcNow();
    WriteScanManifest(options.out, grid, info);
    if (!info.failures.empty()) {
        PrintError(std::to_string(info.failures.size()) + " of " + std::to_string(info.unitsTotal) +
                   " units failed (listed above and in manifest.toml); the results hold the others. "
                   "Run the same command with --resume to try them again.");
        return kScanUnitsFailed;
    }
    return kScanDone;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& arguments) {
    if (ShowHelpIfAsked(arguments)) return kScanDone;
    MpiSession session;
    const bool leader = session.Rank() == 0;
    // Rank 0 alone reads the grid, speaks and touches the directory; the others get the grid's text.
    std::optional<ScanOptions> options;
    std::optional<ScanGrid> grid;
    std::vector<UnitRecord> done;
    int status = kScanDone;
    if (leader) {
        try {
            options = ParseScanOptions(arguments);
            grid = ReadScanGrid(options->gridPath);
            done = PrepareDirectory(*options, *grid);
        } catch (const ScanUsageError& error) {
            PrintError(error.what());
            status = kScanBadUsage;
        } catch (const GridError& error) {
            PrintError("the grid is refused, nothing was run:");
            for (const std::string& problem : error.Problems()) std::fprintf(stderr, "  %s\n", problem.c_str());
            status = kScanBadUsage;
        } catch (const std::exception& error) {
            PrintError(error.what());
            status = kScanUnitsFailed;
        }
    }
    if (!AgreeToGo(status == kScanDone, session)) return leader ? status : kScanBadUsage;
    if (!leader) {
        ServeUnits(ParseScanGrid(ShareText({}, session), "grid"), g_Stop);
        return kScanDone;
    }
    ShareText(grid->text, session);
    // From here on Ctrl-C lets the units under way go, keeps the finished ones, and lets a
    // result file being written be completed.
    StopOnSignals signals;
    try {
        return Scan(*options, *grid, std::move(done), session);
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kScanUnitsFailed;
    }
}

namespace {

struct ShardInput {
    fs::path directory;
    std::string gridText;
    JournalContents journal;
};

ShardInput ReadShard(const fs::path& directory) {
    if (!ScanJournal::Exists(directory)) {
        throw ScanUsageError("\"" + directory.string() + "\" holds no scan: it has no " + ScanJournal::kFileName + ".");
    }
    ShardInput input{directory, {}, ScanJournal::Read(directory)};
    try {
        input.gridText = ReadWholeFile(directory / kGridCopy);
    } catch (const std::runtime_error& error) {
        throw ScanUsageError(error.what());
    }
    if (Fingerprint(input.gridText) != input.journal.fingerprint) {
        throw ScanUsageError("\"" + (directory / kGridCopy).string() + "\" is not the grid its scan ran.");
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
        const std::string where = "\"" + input.directory.string() + "\"";
        if (input.journal.fingerprint != first.journal.fingerprint) {
            problems.push_back(where + " is a scan of another grid than \"" + first.directory.string() + "\".");
        } else if (shard.count != count) {
            problems.push_back(where + " holds shard " + ShardText(shard) + ", but \"" + first.directory.string() +
                               "\" holds one of " + std::to_string(count) + ": the shards must split one scan alike.");
        } else if (auto [it, added] = byIndex.emplace(shard.index, &input); !added) {
            problems.push_back("shard " + ShardText(shard) + " is given twice: \"" + it->second->directory.string() +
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
            problems.push_back("shard " + ShardText(shard) + " in \"" + input->directory.string() + "\" is unfinished: " +
                               std::to_string(finished) + " of " + std::to_string(expected) +
                               " units; finish it with raftmere-sim scan GRID --shard " + ShardText(shard) +
                               " --out DIR --resume.");
        }
        records.insert(records.end(), input->journal.records.begin(), input->journal.records.end());
    }
    if (!problems.empty()) {
        std::string message = "the shards cannot be merged, nothing was written:";
        for (const std::string& problem : problems) message += "\n  " + problem;
        throw ScanUsageError(message);
    }
    return records;
}

}  // namespace

int RunMergeCommand(const std::vector<std::string>& arguments) {
    if (ShowHelpIfAsked(arguments)) return kScanDone;
    const std::string started = UtcNow();
    std::vector<ShardInput> inputs;
    fs::path out;
    std::optional<ScanGrid> grid;
    std::vector<UnitRecord> records;
    try {
        std::vector<std::string> directories;
        WalkArguments(arguments, {"--out"},
            [&](const std::string& name, const std::string& value) {
                if (name != "--out") throw ScanUsageError("unknown option \"" + name + "\" for merge; it takes --out only.");
                out = value;
            },
            [&](const std::string& argument) { directories.push_back(argument); });
        if (directories.empty()) throw ScanUsageError("merge needs the shards' directories: raftmere-sim merge DIR... --out DIR.");
        if (out.empty()) throw ScanUsageError("merge needs --out DIR: the directory for the results.");
        for (const std::string& directory : directories) inputs.push_back(ReadShard(directory));
        grid = ParseScanGrid(inputs.front().gridText, (inputs.front().directory / kGridCopy).string());
        records = CombineShards(inputs, *grid);
        if (fs::exists(out) && !fs::is_directory(out)) throw ScanUsageError("--out \"" + out.string() + "\" is a file; give a directory.");
    } catch (const ScanUsageError& error) {
        PrintError(error.what());
        return kScanBadUsage;
    } catch (const GridError& error) {
        PrintError(std::string("the shards' grid is refused: ") + error.what());
        return kScanBadUsage;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kScanBadUsage;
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
        PrintError(error.what());
        return kScanUnitsFailed;
    }
    return kScanDone;
}

std::string ScanHelpText() {
    return R"(Usage: raftmere-sim scan GRID --out DIR [--shard I/N] [--resume] [--threads N]
       raftmere-sim merge DIR... --out DIR

Runs every parameter set of a grid with its replicates and writes into DIR:
  runs.csv       one row per set, replicate and composition: set, replicate, the ten
                 parameters, Xc and the nine result columns of the data file.
  summary.csv    one row per set and composition: n, mean, sd, se and the 95 % confidence
                 interval (Student t) of mXLo and AveMolVol, and per set the composition
                 where mXLo first reaches 50 % (Xc50_..., over the replicates that reach it).
  plots/         mXLo.svg/.png and AveMolVol.svg/.png: one curve per set with its 95 % band.
  manifest.toml  program, generator, seed, the grid, processes, start and end time.
  grid.toml, finished-units.log
                 the grid as read and every finished unit, for --resume and merge.

GRID is a TOML file. Each of nx, ny, dx, dy, xcrit, xchol, vld_dppc, vlo_dppc, vld_chol and
vlo_chol is a number, a list [a, b, ...] or a range { from = a, to = b, step = s } (both ends
included); left out, it keeps the default of a plain run. The sets are all combinations,
numbered from 1 as nested loops in that order (vlo_chol varies fastest). Further keys:
  mode = "sweep"        51 compositions 0.00 to 0.50 (default), or "picture": one at xchol.
  replicates = N        runs per set (default 1).
  generator = "original"  the desktop program's generator (default): replicate r is the r-th
                        run after start, as "raftmere-sim --runs r" writes last.
  generator = "pcg64"   uniform positions over the whole lattice; needs seed = S. Each set and
                        replicate has a stream of its own.

Options:
  --out DIR       the results' directory (created when missing). A directory that already
                  holds a scan is refused unless --resume is given.
  --resume        continue the scan in DIR: finished units are kept, the rest run (a
                  directory without a scan starts one).
  --threads N     units run at once (default: one per core).
  --shard I/N     run only share I of N (every N-th unit) into DIR, for job arrays; then
                  "raftmere-sim merge DIR1 ... DIRN --out DIR" writes the same files as a
                  whole scan. A missing, repeated or unfinished shard is refused.
Under "mpirun -n K raftmere-sim scan ..." (when built with MPI) the ranks share the units;
rank 0 writes the files.

Exit status: 0 done; 1 some units failed (named on standard error and in the manifest; the
files hold the others) or a file could not be written; 2 bad usage or a refused grid
(nothing written); 130 stopped by Ctrl-C (finished units kept; use --resume).
)";
}
