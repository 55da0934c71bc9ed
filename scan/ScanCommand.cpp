#include "scan/ScanCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "cli/StopSignals.h"
#include "core/Utf8Path.h"
#include "scan/LocalScan.h"
#include "scan/MpiScan.h"
#include "scan/ScanArguments.h"
#include "scan/ScanFiles.h"
#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanProgress.h"
#include "scan/UnitQueue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>

namespace scan {

namespace fs = std::filesystem;

namespace {

struct ScanOptions {
    std::string gridPath;
    fs::path out;
    Shard shard;
    bool resume = false;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

Shard ParseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    const auto bad = [&] {
        return cli::UsageError("--shard \"" + text + "\" is not allowed: give I/N with 1 <= I <= N, such as 2/8.");
    };
    if (slash == std::string::npos) throw bad();
    Shard shard;
    try {
        shard.count = cli::ParseCount("--shard", text.substr(slash + 1), 1, 1'000'000);
        shard.index = cli::ParseCount("--shard", text.substr(0, slash), 1, shard.count);
    } catch (const cli::UsageError&) {
        throw bad();
    }
    return shard;
}

ScanOptions ParseScanOptions(const std::vector<std::string>& arguments) {
    ScanOptions options;
    std::vector<std::string> grids;
    constexpr cli::OptionForm kOptions[] = {{"--out", "the directory for the results"},
                                            {"--shard", "I/N, such as 2/8"},
                                            {"--resume", ""},
                                            {"--threads", "a whole number"}};
    cli::WalkArguments(
        arguments, kOptions,
        [&](const cli::OptionForm& option, std::string_view value) {
            if (option.name == "--out") options.out = PathFromUtf8(value);
            else if (option.name == "--shard") options.shard = ParseShard(std::string(value));
            else if (option.name == "--resume") options.resume = true;
            else options.threads = cli::ParseCount(option.name, value, 1, 1024);
        },
        [&](std::string_view argument) { grids.emplace_back(argument); }, "scan");
    if (grids.size() != 1) {
        throw cli::UsageError(grids.empty() ? "scan needs a grid file: raftmere-sim scan GRID --out DIR."
                                           : "scan takes one grid file, but got " + std::to_string(grids.size()) + ".");
    }
    if (options.out.empty()) throw cli::UsageError("scan needs --out DIR: the directory for the results.");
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
        PrintScanError(m_Failures.back());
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


// Checks the output directory and reads what an earlier run of the same scan left there.
std::vector<UnitRecord> PrepareDirectory(const ScanOptions& options, const ScanGrid& grid) {
    const fs::path& out = options.out;
    if (fs::exists(out) && !fs::is_directory(out)) {
        throw cli::UsageError("--out \"" + Utf8FromPath(out) + "\" is a file; give a directory.");
    }
    if (!ScanJournal::Exists(out)) return {};
    if (!options.resume) {
        throw cli::UsageError("\"" + Utf8FromPath(out) + "\" already holds a scan (" + ScanJournal::kFileName +
                             "); add --resume to continue it, or choose another directory.");
    }
    JournalContents contents = ScanJournal::Read(out);
    if (contents.fingerprint != Fingerprint(grid.text)) {
        throw cli::UsageError("--resume: \"" + Utf8FromPath(out) + "\" holds a scan of another grid (its " + kGridCopy +
                             " differs from \"" + options.gridPath + "\").");
    }
    if (contents.shard.index != options.shard.index || contents.shard.count != options.shard.count) {
        throw cli::UsageError("--resume: \"" + Utf8FromPath(out) + "\" holds shard " + ShardText(contents.shard) +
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
        info.loads = RunUnitsAcrossRanks(grid, queue, collector, cli::StopFlag(), session);
    } else {
        info.loads = RunUnitsLocally(grid, queue, options.threads, collector, cli::StopFlag());
    }
    collector.Finish();
    info.unitsFinished = static_cast<std::int64_t>(collector.Records().size());
    info.failures = collector.Failures();
    // A unit given up on another rank ends the scan like Ctrl-C here: results are only ever
    // written with every unit either finished or failed.
    const auto ended = info.unitsFinished + static_cast<std::int64_t>(info.failures.size());
    if (cli::StopFlag().load() || ended < info.unitsTotal) {
        PrintScanError("stopped: " + std::to_string(info.unitsFinished) + " of " + std::to_string(info.unitsTotal) +
                       " units are finished and kept in \"" + Utf8FromPath(options.out) +
                       "\"; run the same command with --resume to do the rest.");
        return cli::StopSignal() != 0 ? cli::ExitStatusOfSignal(cli::StopSignal()) : cli::kExitStopped;
    }
    if (options.shard.count == 1) WriteScanResults(options.out, grid, collector.Records());
    info.finished = UtcNow();
    WriteScanManifest(options.out, grid, info);
    if (!info.failures.empty()) {
        PrintScanError(std::to_string(info.failures.size()) + " of " + std::to_string(info.unitsTotal) +
                   " units failed (listed above and in manifest.toml); the results hold the others. "
                   "Run the same command with --resume to try them again.");
        return cli::kExitFailed;
    }
    return cli::kExitDone;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& arguments) {
    if (cli::AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return cli::kExitDone;
    }
    MpiSession session;
    const bool leader = session.Rank() == 0;
    // Rank 0 alone reads the grid, speaks and touches the directory; the others get the grid's text.
    std::optional<ScanOptions> options;
    std::optional<ScanGrid> grid;
    std::vector<UnitRecord> done;
    int status = cli::kExitDone;
    if (leader) {
        try {
            options = ParseScanOptions(arguments);
            grid = ReadScanGrid(options->gridPath);
            done = PrepareDirectory(*options, *grid);
        } catch (const cli::UsageError& error) {
            PrintScanError(error.what());
            status = cli::kExitBadUsage;
        } catch (const GridError& error) {
            PrintScanError("the grid is refused, nothing was run:");
            for (const std::string& problem : error.Problems()) std::fprintf(stderr, "  %s\n", problem.c_str());
            status = cli::kExitBadUsage;
        } catch (const std::exception& error) {
            PrintScanError(error.what());
            status = cli::kExitFailed;
        }
    }
    if (!AgreeToGo(status == cli::kExitDone, session)) return leader ? status : cli::kExitBadUsage;
    // From here on Ctrl-C lets the units under way go, keeps the finished ones, and lets a
    // result file being written be completed.
    const cli::WorkStopsItself stopBetweenUnits;
    if (!leader) {
        ServeUnits(ParseScanGrid(ShareText({}, session), "grid"), cli::StopFlag());
        return cli::kExitDone;
    }
    ShareText(grid->text, session);
    try {
        return Scan(*options, *grid, std::move(done), session);
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitFailed;
    }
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
  domains = true        also count the Lo domains of every composition: runs.csv gets
                        lo_points, domains, largest, mean_size, spans_x and spans_y; summary.csv
                        their statistics, largest_share (% of the lattice in the largest
                        domain) and Xp50, the composition where a domain spanning the lattice
                        first appears in half of the replicates; plots/ largest_share.

Options:
  --out DIR       the results' directory (created when missing). A directory that already
                  holds a scan is refused unless --resume is given.
  --resume        continue the scan in DIR: finished units are kept, the rest run (a
                  directory without a scan starts one).
  --threads N     units run at once (default: one per core).
  --shard I/N     run only share I of N (every N-th unit) into DIR, for job arrays; then
                  "raftmere-sim merge DIR1 ... DIRN --out DIR" writes the same files as a
                  whole scan. A missing, repeated or unfinished shard is refused.
Under "mpirun -n K raftmere-sim scan ..." (when built with MPI) the ranks share the units,
each running one at a time (so start one rank per core); rank 0 writes the files.

Exit status: 0 done; 1 some units failed (named on standard error and in the manifest; the
files hold the others) or a file could not be written; 2 bad usage or a refused grid
(nothing written); 130 or 143 stopped by Ctrl-C or SIGTERM (finished units kept; use --resume).
)";
}

}  // namespace scan
