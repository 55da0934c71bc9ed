/*
 * Runs one scan from start to end on rank 0. It claims and checks the output directory, starts a
 * new journal or reads the old one back, and opens the unit store. It then hands the collector and
 * queue to a local or distributed runner, and writes tables and manifest only once every unit has
 * either finished or failed. The collector sits between the runners and the store and journal, so
 * everything finished is on disk before any failure is reported. The order of steps matters: the
 * journal or resumed state needs the store, and the collector needs the journal.
 */
#include "scan/ScanRun.h"

#include "core/Utf8Path.h"
#include "scan/Checksum.h"
#include "scan/LocalScan.h"
#include "scan/ProcessFacts.h"
#include "scan/ScanCollector.h"
#include "scan/ScanDirectory.h"
#include "scan/ScanFiles.h"
#include "scan/ScanFolderCheck.h"
#include "scan/ScanJournal.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanPlan.h"
#include "scan/ScanPlots.h"
#include "scan/UnitStore.h"

#include <chrono>
#include <optional>

namespace scan {

namespace fs = std::filesystem;

namespace {

// What the manifest will say of this scan's processes, before it runs.
ScanRunInfo StartingInfo(const ScanRequest& request, const ScanGrid& grid, const MpiSession& session) {
    ScanRunInfo info;
    info.command = "scan";
    info.commandLine = request.commandLine;
    info.shard = ShardText(request.shard);
    info.processes = session.Size();
    // A distributed run records one thread per process; only a local run takes request.threads.
    info.threads = session.Distributed() ? 1 : request.threads;
    info.started = UtcNow();
    // The total counts only this shard's share of the grid's units.
    info.unitsTotal = request.shard.UnitsOf(UnitCount(grid));
    return info;
}

// The finished units a resumed scan's record holds; the records that cannot be believed are
// named, and their units run again.
JournalState ResumedState(const ScanRequest& request, const ScanGrid& grid, const JournalHeader& header,
                          const UnitStore& store, ScanReport& report) {
    JournalState state = ScanJournal::Read(request.out, grid, header, store);
    // A journal with nothing unbelievable needs no message.
    if (state.problemCount == 0) return state;
    report.Message(std::to_string(state.problemCount) + " record" + (state.problemCount == 1 ? "" : "s") + " of \"" +
                   Utf8FromPath(request.out / ScanJournal::kFileName) + "\" cannot be believed; their units run again:");
    for (const std::string& problem : state.problems) report.Detail(problem);
    // The journal lists fewer problems than it counts when there are many; with 12 counted and 10
    // listed, the tail reads "and 2 more".
    const auto unlisted = state.problemCount - static_cast<std::int64_t>(state.problems.size());
    if (unlisted > 0) report.Detail("and " + std::to_string(unlisted) + " more");
    return state;
}

// "done: ..." what was written where, the units, wall and processor time.
std::string ClosingLine(const ScanRequest& request, const ScanGrid& grid, const ScanRunInfo& info) {
    const double processor = ProcessorSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - request.started).count();
    const std::string tables = grid.sizeDistribution ? "runs.csv, summary.csv, clusters.csv" : "runs.csv, summary.csv";
    // A single-shard scan names its tables, and also plots/ when plots can be drawn and the grid
    // has no more than kMostPlottedSets sets; a shard names only itself.
    const std::string written = request.shard.count == 1
                                    ? CanDrawScanPlots() && grid.SetCount() <= kMostPlottedSets
                                          ? tables + ", plots/ and manifest.toml"
                                          : tables + " and manifest.toml"
                                    : "shard " + ShardText(request.shard) + " (merge the shards for the tables)";
    // The processor time is this process's, so it is marked as rank 0's when more than one process
    // ran.
    return "done: " + written + " in \"" + Utf8FromPath(request.out) + "\"; " + std::to_string(info.unitsFinished) +
           " of " + std::to_string(info.unitsTotal) + " units, " + DurationText(wall) + " wall, " +
           DurationText(processor) + " processor time" + (info.processes > 1 ? " on rank 0" : "") + ".";
}

}  // namespace

ScanEnd RunScan(const ScanRequest& request, const ScanGrid& grid, const MpiSession& session, std::atomic<bool>& stop,
                ScanReport& report) {
    // The manifest info starts now so that the start time and unit total are fixed before any unit
    // runs.
    ScanRunInfo info = StartingInfo(request, grid, session);
    const std::int64_t units = UnitCount(grid);

    // The directory is claimed, then looked at again: another scan may have taken it meanwhile.
    const DirectoryClaim claim(request.out);
    CheckScanFolder(request, grid);
    const JournalHeader header{Fingerprint(grid.text), request.shard};
    // Whether the journal file exists decides between a fresh scan and a resumed one.
    const bool fresh = !ScanJournal::Exists(request.out);
    info.resumed = !fresh;
    std::optional<ScanJournal> journal;
    if (fresh) journal.emplace(request.out, header);  // first: it marks the directory as this scan's
    // A resumed scan whose grid copy has gone missing gets it written again.
    if (fresh || !fs::exists(request.out / kGridCopy)) WriteOutputFile(request.out / kGridCopy, grid.text);
    UnitStore store(request.out, grid, header.fingerprint, request.shard,
                    fresh ? UnitStore::Mode::Create : UnitStore::Mode::Update);
    // Reading a resumed journal needs the store, so the store is opened first; a fresh scan starts
    // from FinishedUnits with no problems.
    const JournalState state = fresh ? JournalState{FinishedUnits(request.shard, units), {}, 0}
                                     : ResumedState(request, grid, header, store, report);
    // A resumed journal is opened only after its state is read, with the units, state and store it
    // continues from.
    if (!fresh) journal.emplace(request.out, header, units, state, store);

    // Exactly one of the two emplace calls above has run, so the journal is set here.
    ScanCollector collector(grid, store, *journal, state.finished, info.unitsTotal, report);
    // The queue hands out only units of this shard that are not in state.finished.
    UnitQueue queue(request.shard, units, state.finished);
    // The count is taken when the message is built, so it includes units finished just before the
    // stop or failure.
    const auto keptMessage = [&] {
        return std::to_string(collector.Done().Count()) + " of " + std::to_string(info.unitsTotal) +
               " units are finished and kept in \"" + Utf8FromPath(request.out) + "\"";
    };
    try {
        if (session.Distributed()) {
            info.loads = RunUnitsAcrossRanks(grid, queue, collector, stop, session);
        } else {
            info.loads = RunUnitsLocally(grid, queue, request.threads, collector, stop);
        }
        collector.Sync();
    } catch (const std::exception& error) {
        // A full disk, say: what finished is on disk already.
        collector.Finish();
        report.Message(error.what());
        try {
            collector.Sync();
        } catch (const std::exception&) {
        }
        report.Message("stopped: " + keptMessage() + "; once the cause is mended, run the same command with --resume "
                       "to do the rest.");
        return ScanEnd::Failed;
    }
    collector.Finish();
    info.unitsFinished = collector.Done().Count();
    info.failures = collector.Failures();
    // A unit given up on another rank ends the scan like Ctrl-C here: results are only ever
    // written with every unit either finished or failed.
    const auto ended = info.unitsFinished + static_cast<std::int64_t>(info.failures.size());
    // Example: with 100 units, 95 finished and 2 failed, 97 < 100, so the scan is Stopped and
    // writes no tables.
    if (stop.load() || ended < info.unitsTotal) {
        report.Message("stopped: " + keptMessage() + "; run the same command with --resume to do the rest.");
        return ScanEnd::Stopped;
    }
    try {
        // Shards leave the tables to the merge but still write their own manifest.
        if (request.shard.count == 1) {
            WriteScanResults(request.out, grid, StoreSource(store, collector.Done(), request.shard), report);
        }
        info.finished = UtcNow();
        WriteScanManifest(request.out, grid, info);
    } catch (const std::exception& error) {
        report.Message(error.what());
        report.Message("the tables were not written, but every unit is kept in \"" + Utf8FromPath(request.out) +
                       "\"; once the cause is mended, run the same command with --resume to write them.");
        return ScanEnd::Failed;
    }
    report.Message(ClosingLine(request, grid, info));
    // Failed units do not stop the results; they are reported after the closing line as
    // UnitsFailed.
    if (info.failures.empty()) return ScanEnd::Finished;
    report.Message(std::to_string(info.failures.size()) + " of " + std::to_string(info.unitsTotal) +
                   " units failed (listed above and in manifest.toml); the results hold the others. "
                   "Run the same command with --resume to try them again.");
    return ScanEnd::UnitsFailed;
}

}  // namespace scan
