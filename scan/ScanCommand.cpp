/*
 * Runs the scan command. Rank 0 parses the options, reads the grid, checks the output directory
 * and prints the plan, and then every rank agrees whether to go on. The other MPI ranks receive
 * the grid text and serve units. Rank 0 claims the directory, opens a fresh journal or resumes one
 * against the unit store, and runs units either on local threads or across ranks. A collector
 * takes the units' events, storing rows, sealing units and journaling them. When each unit of the
 * shard has finished or failed, rank 0 writes the tables (whole scans only) and the manifest, and
 * turns the outcome into an exit status.
 */
#include "scan/ScanCommand.h"

#include "cli/Arguments.h"
#include "cli/ExitStatus.h"
#include "cli/ParameterHelp.h"
#include "cli/StopSignals.h"
#include "core/Utf8Path.h"
#include "scan/LocalScan.h"
#include "scan/MpiScan.h"
#include "scan/Checksum.h"
#include "scan/ProcessFacts.h"
#include "scan/ScanArguments.h"
#include "scan/ScanDirectory.h"
#include "scan/ScanTables.h"
#include "scan/UnitStore.h"
#include "scan/ScanFiles.h"
#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOptions.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanPlan.h"
#include "scan/ScanPlots.h"
#include "scan/ScanProgress.h"
#include "scan/UnitQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>  // isatty, in MinGW too

namespace scan {

namespace fs = std::filesystem;

namespace {

// Collects the units as they end: their rows into the store as they come, then each finished
// unit sealed there and recorded in the journal, and the progress shown.
class ScanCollector : public UnitSink {
public:
    // Progress is shown only when the caller asks for it. It starts from the count of units
    // already finished, so a resumed scan begins part of the way in.
    ScanCollector(const ScanGrid& grid, scan::UnitStore& store, scan::ScanJournal& journal, scan::FinishedUnits done,
                  std::int64_t total, bool showProgress)
        : m_Grid(grid), m_Store(store), m_Journal(journal), m_Done(std::move(done)) {
        if (showProgress) m_Progress.emplace(total, m_Done.Count());
    }
    // Rows of a unit go to the store as they arrive; the unit counts as done only once Finished
    // has sealed it.
    void Rows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows) override {
        m_Store.WriteRows(unit, firstRow, rows);
    }
    // Order matters here: the store seals the unit and the seal is journaled before the unit joins
    // m_Done. A flush happens only when the journal says one is due, so not every unit pays for
    // one.
    void Finished(std::int64_t unit) override {
        m_Journal.Append(unit, m_Store.Seal(unit));
        m_Done.Add(unit);
        if (m_Journal.SyncDue()) Sync();
        Show();
    }
    // The progress display is ended before the error is printed. The failure is kept with the
    // unit's description for the closing count and info.failures, and the unit never joins m_Done.
    void Failed(std::int64_t unit, const std::string& reason) override {
        if (m_Progress) m_Progress->Finish();
        m_Failures.push_back(DescribeUnit(m_Grid, unit) + ": " + reason);
        PrintScanError(m_Failures.back());
        Show();
    }
    // The results first, so that no unit is recorded on disk before them.
    void Sync() {
        m_Store.Sync();
        m_Journal.Sync();
    }
    void Finish() {
        if (m_Progress) m_Progress->Finish();
    }
    const scan::FinishedUnits& Done() const { return m_Done; }
    const std::vector<std::string>& Failures() const { return m_Failures; }

private:
    // Does nothing when progress is not shown; otherwise it reports the finished and failed
    // counts.
    void Show() {
        if (m_Progress) m_Progress->Update(m_Done.Count(), static_cast<std::int64_t>(m_Failures.size()));
    }
    const ScanGrid& m_Grid;
    scan::UnitStore& m_Store;
    scan::ScanJournal& m_Journal;
    scan::FinishedUnits m_Done;
    std::vector<std::string> m_Failures;
    // Empty when the constructor was told not to show progress.
    std::optional<ScanProgress> m_Progress;
};

// The finished units of one scan, read from its store.
class StoreSource : public scan::UnitRowSource {
public:
    StoreSource(const scan::UnitStore& store, const scan::FinishedUnits& done, Shard shard)
        : m_Store(store), m_Done(done), m_Shard(shard) {}
    // A unit counts only if this shard holds it and the journal state marks it finished.
    bool Finished(std::int64_t unit) const override { return m_Shard.Holds(unit) && m_Done.Has(unit); }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        m_Store.ForEachRow(unit, row);
    }

private:
    const scan::UnitStore& m_Store;
    const scan::FinishedUnits& m_Done;
    Shard m_Shard;
};

// Whether --out can take this scan: a new or empty directory, or, with --resume, one holding a
// scan of the same grid and shard. Throws cli::UsageError saying why not. Writes nothing.
void CheckOutDirectory(const ScanOptions& options, const ScanGrid& grid) {
    // Refusals are thrown as cli::UsageError, which the callers turn into the bad-usage status.
    const fs::path& out = options.out;
    const scan::OutDirectory found = scan::InspectOutDirectory(out);
    // With no journal, the directory is accepted only if it has no entries. A missing directory
    // also comes back from InspectOutDirectory with no entries, so it passes here as new.
    if (!found.holdsJournal) {
        if (found.entries.empty()) return;
        throw cli::UsageError("--out \"" + Utf8FromPath(out) + "\" holds files that are not of this scan (" +
                             scan::ListNames(found.entries) + "); give a new or empty directory.");
    }
    // A journal marks the directory as an existing scan, and only --resume may continue it.
    if (!options.resume) {
        throw cli::UsageError("\"" + Utf8FromPath(out) + "\" already holds a scan (" + scan::ScanJournal::kFileName +
                             "); add --resume to continue it, or choose another directory.");
    }
    // Before resuming, each name the scan writes must be a regular file (plots a directory of
    // them), since the scan will write through these names.
    if (const std::string foreign = scan::ForeignFileInScanFolder(out); !foreign.empty()) {
        throw cli::UsageError("--resume: " + foreign + "; a scan folder holds only the regular files the scan writes. "
                              "Remove it, or start the scan afresh in another directory.");
    }
    // A header that fails to read refuses the resume. A header read as absent is allowed, and then
    // the grid copy, if one is there, is compared instead.
    std::optional<scan::JournalHeader> header;
    try {
        header = scan::ScanJournal::ReadHeader(out);
    } catch (const std::runtime_error& error) {
        throw cli::UsageError(std::string("--resume: ") + error.what() + " Start the scan afresh in another directory.");
    }
    // Grids are compared by fingerprint: against the journal header when there is one, otherwise
    // against grid.toml, read without following links.
    const std::string fingerprint = Fingerprint(grid.text);
    std::string copied;
    if (!header && fs::exists(out / kGridCopy)) {
        copied = Fingerprint(ReadGridText(out / kGridCopy, FileOpening::Links::Refuse));
    }
    // Either mismatch is refused. With neither a header nor a grid copy, nothing is compared.
    if ((header && header->fingerprint != fingerprint) || (!copied.empty() && copied != fingerprint)) {
        throw cli::UsageError("--resume: \"" + Utf8FromPath(out) + "\" holds a scan of another grid (its " + kGridCopy +
                             " differs from \"" + options.gridPath + "\").");
    }
    // Index and count must both match: resuming shard 2/8 as 3/8 or as 2/4 is refused.
    if (header && (header->shard.index != options.shard.index || header->shard.count != options.shard.count)) {
        throw cli::UsageError("--resume: \"" + Utf8FromPath(out) + "\" holds shard " + ShardText(header->shard) +
                             ", not " + ShardText(options.shard) + ".");
    }
    // Refused here, before anything is written, rather than when the records are read.
    const fs::path journal = out / scan::ScanJournal::kFileName;
    // LargestFile gives the most bytes a journal of this shard's unit count can hold. A bigger
    // file is refused before anything is read. If the size cannot be taken, for example because
    // there is no journal file, the check is skipped.
    const std::uint64_t largest = scan::ScanJournal::LargestFile(options.shard.UnitsOf(UnitCount(grid)));
    std::error_code sizeError;
    if (const std::uintmax_t size = fs::file_size(journal, sizeError); !sizeError && size > largest) {
        throw cli::UsageError("--resume: the scan record \"" + Utf8FromPath(journal) + "\" is " + std::to_string(size) +
                              " bytes, more than the record of this scan's " +
                              std::to_string(options.shard.UnitsOf(UnitCount(grid))) + " units can be (" +
                              std::to_string(largest) + "). Start the scan afresh in another directory.");
    }
}

// "done: ..." what was written where, the units, wall and processor time.
std::string ClosingLine(const ScanOptions& options, const ScanGrid& grid, const ScanRunInfo& info) {
    // When more than one process ran, the processor time is labelled as rank 0's.
    const double processor = ProcessorSeconds();
    // Wall time is measured from options.started to now.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - options.started).count();
    // A whole scan (shard count 1) names its tables, and names plots/ only when plots can be drawn
    // and the grid has at most kMostPlottedSets sets. A shard names itself and points to merge.
    const std::string written = options.shard.count == 1
                                    ? CanDrawScanPlots() && grid.SetCount() <= kMostPlottedSets
                                          ? "runs.csv, summary.csv, plots/ and manifest.toml"
                                          : "runs.csv, summary.csv and manifest.toml"
                                    : "shard " + ShardText(options.shard) + " (merge the shards for the tables)";
    return "done: " + written + " in \"" + Utf8FromPath(options.out) + "\"; " + std::to_string(info.unitsFinished) + " of " +
           std::to_string(info.unitsTotal) + " units, " + scan::DurationText(wall) + " wall, " +
           scan::DurationText(processor) + " processor time" + (info.processes > 1 ? " on rank 0" : "") + ".";
}

int Scan(const ScanOptions& options, const ScanGrid& grid, const MpiSession& session) {
    ScanRunInfo info;
    info.command = "scan";
    info.commandLine = options.commandLine;
    info.shard = ShardText(options.shard);
    info.processes = session.Size();
    // Under MPI each rank runs one unit at a time, so the recorded thread count is 1.
    info.threads = session.Distributed() ? 1 : options.threads;
    info.started = UtcNow();
    const std::int64_t units = UnitCount(grid);
    // unitsTotal counts only this shard's units, not the grid's.
    info.unitsTotal = options.shard.UnitsOf(units);

    // The directory is claimed, then looked at again: another scan may have taken it meanwhile.
    const scan::DirectoryClaim claim(options.out);
    // Checked again after the claim. A refusal throws UsageError, which RunScanCommand maps to bad
    // usage.
    CheckOutDirectory(options, grid);
    const scan::JournalHeader header{Fingerprint(grid.text), options.shard};
    // Whether the journal file exists decides between a fresh scan and a resumed one.
    const bool fresh = !scan::ScanJournal::Exists(options.out);
    info.resumed = !fresh;
    std::optional<scan::ScanJournal> journal;
    if (fresh) journal.emplace(options.out, header);  // first: it marks the directory as this scan's
    // The grid copy is written for a fresh scan. On resume it is restored only if it is gone; an
    // existing copy has already matched the fingerprint.
    if (fresh || !fs::exists(options.out / kGridCopy)) WriteOutputFile(options.out / kGridCopy, grid.text);
    // A fresh scan creates the store; a resumed one updates the existing store.
    scan::UnitStore store(options.out, grid, header.fingerprint, options.shard,
                          fresh ? scan::UnitStore::Mode::Create : scan::UnitStore::Mode::Update);
    // A fresh scan starts with no finished units and no problems. A resumed one replaces this with
    // what the journal reads back, checked against the store.
    scan::JournalState state{scan::FinishedUnits(options.shard, units), {}, 0};
    if (!fresh) {
        state = scan::ScanJournal::Read(options.out, grid, header, store);
        // Records that cannot be believed are counted as problems and their units are not
        // finished, so they run again.
        if (state.problemCount > 0) {
            PrintScanError(std::to_string(state.problemCount) + " record" + (state.problemCount == 1 ? "" : "s") +
                           " of \"" + Utf8FromPath(options.out / scan::ScanJournal::kFileName) +
                           "\" cannot be believed; their units run again:");
            for (const std::string& problem : state.problems) PrintScanDetail(problem);
            // Only some problems are listed and the rest are summed up. For example, 25 problems
            // with 20 listed print "and 5 more".
            if (state.problemCount > static_cast<std::int64_t>(state.problems.size())) {
                PrintScanDetail("and " + std::to_string(state.problemCount - static_cast<std::int64_t>(state.problems.size())) + " more");
            }
        }
        // The resumed journal is opened only after Read, with the state it returned and with the
        // store.
        journal.emplace(options.out, header, units, state, store);
    }
    // Progress is shown only when standard error is a terminal. The collector starts from the
    // finished set that was read back.
    ScanCollector collector(grid, store, *journal, state.finished, info.unitsTotal, isatty(STDERR_FILENO) == 1);
    UnitQueue queue(options.shard, units, state.finished);
    // The message is built when it is called, so it reports the units finished at that moment.
    const auto keptMessage = [&] {
        return std::to_string(collector.Done().Count()) + " of " + std::to_string(info.unitsTotal) +
               " units are finished and kept in \"" + Utf8FromPath(options.out) + "\"";
    };
    try {
        // Distributed runs share the units among the MPI ranks; otherwise options.threads workers
        // run them here. Either way the returned loads go into info for the manifest.
        if (session.Distributed()) {
            info.loads = RunUnitsAcrossRanks(grid, queue, collector, cli::StopFlag(), session);
        } else {
            info.loads = RunUnitsLocally(grid, queue, options.threads, collector, cli::StopFlag());
        }
        // A last sync flushes the units finished since the most recent due sync.
        collector.Sync();
    } catch (const std::exception& error) {
        // A full disk, say: what finished is on disk already.
        collector.Finish();
        PrintScanError(error.what());
        // An error from this second sync is swallowed: the first error is already printed and the
        // exit status is already failure.
        try {
            collector.Sync();
        } catch (const std::exception&) {
        }
        PrintScanError("stopped: " + keptMessage() + "; once the cause is mended, run the same command with --resume "
                       "to do the rest.");
        return cli::kExitFailed;
    }
    // Progress ends here, and the counts come only from what the collector holds.
    collector.Finish();
    info.unitsFinished = collector.Done().Count();
    info.failures = collector.Failures();
    // A unit given up on another rank ends the scan like Ctrl-C here: results are only ever
    // written with every unit either finished or failed.
    const auto ended = info.unitsFinished + static_cast<std::int64_t>(info.failures.size());
    // A stop, or any unit neither finished nor failed (such as one given up on another rank), ends
    // the scan here before any table is written. For example, 100 units with 90 finished and 5
    // failed leave 5 unaccounted for, and the scan stops.
    if (cli::StopFlag().load() || ended < info.unitsTotal) {
        PrintScanError("stopped: " + keptMessage() + "; run the same command with --resume to do the rest.");
        // A stop by signal exits with that signal's status (130 or 143, as the help says);
        // otherwise the plain stopped status.
        return cli::StopSignal() != 0 ? cli::ExitStatusOfSignal(cli::StopSignal()) : cli::kExitStopped;
    }
    try {
        // Only a whole scan writes runs.csv, summary.csv and plots; a shard leaves them to merge.
        // The manifest is written in both cases, last, with the finish time.
        if (options.shard.count == 1) WriteScanResults(options.out, grid, StoreSource(store, collector.Done(), options.shard));
        info.finished = UtcNow();
        WriteScanManifest(options.out, grid, info);
    } catch (const std::exception& error) {
        // The units stay on disk, so a resume can write the tables later.
        PrintScanError(error.what());
        PrintScanError("the tables were not written, but every unit is kept in \"" + Utf8FromPath(options.out) +
                       "\"; once the cause is mended, run the same command with --resume to write them.");
        return cli::kExitFailed;
    }
    PrintScanError(ClosingLine(options, grid, info));
    // Failed units still let the tables be written from the others, but the exit status is failure
    // so that --resume can try them again.
    if (!info.failures.empty()) {
        PrintScanError(std::to_string(info.failures.size()) + " of " + std::to_string(info.unitsTotal) +
                   " units failed (listed above and in manifest.toml); the results hold the others. "
                   "Run the same command with --resume to try them again.");
        return cli::kExitFailed;
    }
    return cli::kExitDone;
}

// Plans the scan on rank 0: prints the plan, and the sets with --list. Returns the exit status
// when the scan ends here (a dry run, a refused plan), nothing when it goes on.
std::optional<int> PlanScan(const ScanOptions& options, const ScanGrid& grid, const MpiSession& session) {
    // The plan's parallelism is the rank count under MPI and the thread count otherwise.
    const int parallel = session.Distributed() ? session.Size() : options.threads;
    // The core's cost is measured here so the plan can estimate time. The plan is also given
    // --out.
    const scan::ScanPlan plan = scan::MakePlan(grid, options.shard, parallel, scan::MeasureCoreCost(), options.out);
    const std::vector<std::string> lines = scan::DescribePlan(plan, grid, options.shard, options.out);
    // The first line is printed as the message and the rest as detail lines under it.
    PrintScanError(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) PrintScanDetail(lines[i]);
    // --list prints the set table to standard output, apart from the messages on standard error.
    if (options.list) std::fputs(scan::SetTable(grid).c_str(), stdout);
    // A dry run ends before the refusal check, so a plan too large to run can still be printed.
    if (options.dryRun) return cli::kExitDone;
    // A refused plan stops with bad usage unless --allow-large is given.
    if (const auto refusal = scan::PlanRefusal(plan); refusal && !options.allowLarge) {
        PrintScanError(*refusal + "; nothing was run. Give --allow-large to run it all the same, or split the grid "
                       "(or run it as shards with --shard I/N).");
        return cli::kExitBadUsage;
    }
    return std::nullopt;
}

}  // namespace

int RunScanCommand(const std::vector<std::string>& arguments) {
    if (cli::AsksForHelp(arguments)) {
        std::fputs(ScanHelpText().c_str(), stdout);
        return cli::kExitDone;
    }
    // Every rank constructs the session; only rank 0 parses, reads and checks.
    MpiSession session;
    const bool leader = session.Rank() == 0;
    // Rank 0 alone reads the grid, speaks and touches the directory; the others get the grid's text.
    std::optional<ScanOptions> options;
    std::optional<ScanGrid> grid;
    int status = cli::kExitDone;
    bool done = false;  // a dry run, or a refusal
    if (leader) {
        try {
            options = ParseScanOptions(arguments);
            grid = ReadScanGrid(options->gridPath);
            // With no --out there is no directory to check yet.
            if (!options->out.empty()) CheckOutDirectory(*options, *grid);
            // A status from PlanScan means the scan ends here, either as a dry run or as a
            // refusal.
            if (const std::optional<int> ended = PlanScan(*options, *grid, session)) {
                status = *ended;
                done = true;
            }
        } catch (const cli::UsageError& error) {
            PrintScanError(error.what());
            status = cli::kExitBadUsage;
        } catch (const GridError& error) {
            PrintScanError("the grid is refused, nothing was run:");
            for (const std::string& problem : error.Problems()) PrintScanDetail(problem);
            status = cli::kExitBadUsage;
        } catch (const std::exception& error) {
            PrintScanError(error.what());
            status = cli::kExitFailed;
        }
    }
    // Every rank calls AgreeToGo, so a stop on rank 0 stops them all. Rank 0 returns its own
    // status and the others return bad usage.
    if (!AgreeToGo(status == cli::kExitDone && !done, session)) return leader ? status : cli::kExitBadUsage;
    // From here on Ctrl-C lets the units under way go, keeps the finished ones, and lets a
    // result file being written be completed.
    const cli::WorkStopsItself stopBetweenUnits;
    // The other ranks take the grid text from rank 0, parse it themselves and serve units.
    if (!leader) {
        ServeUnits(ParseScanGrid(ShareText({}, session), "grid"), cli::StopFlag());
        return cli::kExitDone;
    }
    // Rank 0 sends its grid text; this pairs with the ShareText call the other ranks wait in.
    ShareText(grid->text, session);
    try {
        // A UsageError from Scan, such as a directory refused after the claim, maps to bad usage;
        // any other error maps to failure.
        return Scan(*options, *grid, session);
    } catch (const cli::UsageError& error) {
        PrintScanError(error.what());
        return cli::kExitBadUsage;
    } catch (const std::exception& error) {
        PrintScanError(error.what());
        return cli::kExitFailed;
    }
}

// The grid parameters' help from cli is spliced into the middle of the text.
std::string ScanHelpText() {
    return R"(Usage: raftmere-sim scan GRID --out DIR [--shard I/N | --shard-index I --shard-count N]
                         [--resume] [--threads N] [--allow-large]
       raftmere-sim scan GRID [--out DIR] --dry-run [--list]
       raftmere-sim merge DIR... --out DIR

Runs every parameter set of a grid with its replicates and writes into DIR:
  runs.csv       one row per set, replicate and composition: set, replicate, the ten
                 parameters, Xc and the nine result columns of the data file.
  summary.csv    one row per set and composition: n, mean, sd, se and the 95 % confidence
                 interval (Student t) of mXLo and AveMolVol, and per set the composition
                 where mXLo first reaches 50 % (Xc50_..., over the replicates that reach it).
                 A value that cannot be computed is NaN.
  plots/         mXLo.svg/.png and AveMolVol.svg/.png: one curve per set with its 95 % band
                 (picture mode: points with error bars); more than 6 sets in panels (none
                 for more than 1000 sets).
  manifest.toml  program and build, command line, host, generator, seed, the grid, whether
                 the scan was resumed, processes and threads, start and end time.
  grid.toml, finished-units.log, unit-results.bin
                 the grid as read, a checksummed line per finished unit, and the units'
                 results, for --resume and merge.
First the plan goes to standard error: sets, units, compositions, lattice points, and the
time and disk the scan will take (estimated from the core's cost measured here); at the end
one line tells what was written where, with wall and processor time.

)" + cli::GridParametersHelp() + R"(  dy = "dx"             a parameter given another's name takes its value in every set.
  zip = ["dx", "dy"]    lists of equal length that advance together (several groups:
                        zip = [["nx", "ny"], ["dx", "dy"]]).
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
  [plot]                how the plots show the sets (the rest by the rule in the README):
    facet = "dx"          a panel per value of this parameter,
    colour = "xcrit"      a colour per value of this one,
    line = "nx"           a line style (picture mode: marker) per value of this one, which
                          has at most 4 values;
    width_mm = 180        the figures' width (40 to 1000); text is at least 7 pt at it,
    dpi = 300             the PNGs' resolution (50 to 1200).

Options:
  --out DIR       the results' directory: new or empty (it is made and locked first), or,
                  with --resume, one holding this scan. Anything else is refused.
  --resume        continue the scan in DIR: finished units are kept, records that cannot be
                  believed are named and their units run again, the rest run.
  --threads N     units run at once (default: one per core).
  --shard I/N     run only share I of N (every N-th unit, I from 1) into DIR, for job arrays;
                  then "raftmere-sim merge DIR1 ... DIRN --out DIR" writes the same files as a
                  whole scan. A missing, repeated, unfinished or damaged shard is refused.
  --shard-index I --shard-count N
                  the same with I from 0 (--shard-index 0 is --shard 1/N), as job arrays
                  number their tasks.
  --dry-run       print the plan and end, writing nothing; with --list, the sets as a table
                  on standard output.
  --allow-large   run a scan whose plan is above a day, 10 GB or the free space of DIR,
                  which is refused otherwise.
Under "mpirun -n K raftmere-sim scan ..." (when built with MPI) the ranks share the units,
each running one at a time (so start one rank per core); rank 0 writes the files.

Exit status: 0 done; 1 some units failed (named on standard error and in the manifest; the
files hold the others), a file could not be written or the disk is full (finished units
kept; use --resume); 2 bad usage, a refused grid, directory or plan (nothing written); 130 or
143 stopped by Ctrl-C or SIGTERM (finished units kept; use --resume).
)";
}

}  // namespace scan
