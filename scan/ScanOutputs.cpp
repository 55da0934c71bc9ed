/*
 * Writes what a finished scan or merge leaves in its output folder and reads back what a shard
 * left there. WriteScanResults fills runs.csv, summary.csv and, for size distributions,
 * clusters.csv set by set, and puts them in place together. It then draws plots when the grid is
 * small enough and the build can draw them. WriteScanManifest records in manifest.toml what
 * produced those results, and ReadShardManifest reads a shard's manifest back for a merge.
 * CommandLineText and UtcNow give the command and time strings that the manifest stores.
 */
#include "scan/ScanOutputs.h"
#include "RaftmereVersion.h"

#include "core/ReplacingFile.h"
#include "core/Utf8Path.h"
#include "format/PrintfFormat.h"
#include "scan/LocalScan.h"
#include "scan/ProcessFacts.h"
#include "scan/ScanFiles.h"
#include "scan/ScanPlots.h"
#include "scan/ScanReport.h"
#include "scan/ScanTables.h"

#include <toml++/toml.h>

#include <chrono>
#include <limits>
#include <optional>

namespace scan {

namespace fs = std::filesystem;

namespace {

// Shown in two places when the build cannot draw: as a report message from WriteScanResults and as
// the manifest's `plots` value.
constexpr const char* kPlotsNotMade =
    "plots were not made: this raftmere-sim was built without Qt, which draws them; runs.csv and summary.csv hold "
    "every value";

// A TOML basic string.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            quoted += FormatPrintf("\\u%04x", static_cast<unsigned>(c));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A count a shard's manifest gives, when it is one a scan can have (from 1 to `most`); 0, not
// known, for anything else.
int CountOrUnknown(const toml::node_view<const toml::node>& node, std::int64_t most) {
    // A missing key reads as 0, and a value outside 1..most is also 0. For example, processes = -3
    // or a thread count above kMostThreads both give 0, which the manifest writer then leaves out.
    const std::int64_t count = node.value_or(std::int64_t{0});
    return count >= 1 && count <= most ? static_cast<int>(count) : 0;
}

}  // namespace

void WriteScanResults(const fs::path& directory, const ScanGrid& grid, const UnitRowSource& source, ScanReport& report) {
    ReplacingFile runs(Utf8FromPath(directory / "runs.csv"), "scan result", ReplacingFile::Target::RegularOnly);
    ReplacingFile summary(Utf8FromPath(directory / "summary.csv"), "scan result", ReplacingFile::Target::RegularOnly);
    // clusters.csv only with domains = "distribution"; the three are put in place together.
    std::optional<ReplacingFile> clusters;
    if (grid.sizeDistribution) {
        clusters.emplace(Utf8FromPath(directory / "clusters.csv"), "scan result", ReplacingFile::Target::RegularOnly);
    }
    // The third sink dereferences `clusters`, which is engaged only when grid.sizeDistribution is
    // set.
    TableWriter writer(grid, [&](const std::string& text) { runs.Write(text); },
                       [&](const std::string& text) { summary.Write(text); },
                       [&](const std::string& text) { clusters->Write(text); });
    // Summaries are kept only for grids that will be plotted, so a grid with millions of sets
    // holds none of them in memory. Sets are numbered from 1 to SetCount.
    const bool plotted = grid.SetCount() <= kMostPlottedSets;
    std::vector<SetSummary> summaries;
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        // A set for which WriteSet gives nothing has no summary and so no plot.
        std::optional<SetSummary> written = writer.WriteSet(set, source);
        if (written && plotted) summaries.push_back(std::move(*written));
    }
    if (clusters) {
        ReplacingFile::CommitTogether({&runs, &summary, &*clusters});
    } else {
        ReplacingFile::CommitTogether({&runs, &summary});
    }
    // Plotting comes after the commit, so a failure while drawing leaves the CSV files already in
    // place.
    if (!plotted) return;
    if (!CanDrawScanPlots()) {
        report.Message(kPlotsNotMade);
        return;
    }
    const fs::path plots = directory / "plots";
    // The plots go into a directory of the folder's own, never through a link out of it.
    if (fs::is_symlink(fs::symlink_status(plots))) {
        throw std::runtime_error("\"" + Utf8FromPath(plots) + "\" is a symbolic link, not a directory.");
    }
    fs::create_directories(plots);
    WriteScanPlots(plots, grid, summaries);
}

void WriteScanManifest(const fs::path& directory, const ScanGrid& grid, const ScanRunInfo& info) {
    // The TOML is built as text by hand, and every free-form string goes through Quoted. The seed
    // is written only for pcg64. A scan writes how it ran (resumed, processes, threads), while a
    // merge writes its shard count and a [[shard]] table per shard.
    std::string text = "# What produced the results in this directory.\n";
    text += "program = \"raftmere-sim " RAFTMERE_VERSION "\"\n";
    text += "build = \"" RAFTMERE_BUILD_ID "\"\n";
    text += "command = " + Quoted(info.command) + "\n";
    text += "command_line = " + Quoted(info.commandLine) + "\n";
    text += "host = " + Quoted(HostName()) + "\n";
    text += std::string("generator = \"") + (grid.generator == PlacementGenerator::Pcg64 ? "pcg64" : "original") + "\"\n";
    if (grid.generator == PlacementGenerator::Pcg64) text += "seed = " + std::to_string(grid.seed) + "\n";
    text += std::string("mode = \"") + (grid.PictureMode() ? "picture" : "sweep") + "\"\n";
    text += "sets = " + std::to_string(grid.SetCount()) + "\n";
    text += "replicates = " + std::to_string(grid.replicates) + "\n";
    text += "shard = " + Quoted(info.shard) + "\n";
    text += "units = " + std::to_string(info.unitsTotal) + "\n";
    text += "units_finished = " + std::to_string(info.unitsFinished) + "\n";
    if (info.command == "scan") {
        text += std::string("resumed = ") + (info.resumed ? "true" : "false") + "\n";
        text += "processes = " + std::to_string(info.processes) + "\n";
        text += "threads_per_process = " + std::to_string(info.threads) + "\n";
    } else {
        text += "shards = " + std::to_string(info.shards.size()) + "\n";
    }
    text += "started = " + Quoted(info.started) + "\n";
    text += "finished = " + Quoted(info.finished) + "\n";
    text += "failed_units = [";
    // Each failure goes on its own line, and the array closes with a trailing comma, which TOML
    // allows. With no failures the line is just "failed_units = []".
    for (std::size_t i = 0; i < info.failures.size(); ++i) text += (i ? ",\n  " : "\n  ") + Quoted(info.failures[i]);
    text += info.failures.empty() ? "]\n" : ",\n]\n";
    if (!CanDrawScanPlots()) text += "plots = " + Quoted(kPlotsNotMade) + "\n";
    text += "grid = " + Quoted(grid.text) + "\n";
    for (std::size_t w = 0; w < info.loads.size(); ++w) {
        const WorkerLoad& load = info.loads[w];
        // The label names each worker a rank when more than one process ran, and a thread
        // otherwise.
        text += FormatPrintf("\n[[worker]]  # %s %zu\nunits = %lld\nbusy_seconds = %.3f\nlast_unit_ended_at_seconds = %.3f\n",
                             info.processes > 1 ? "rank" : "thread", w, static_cast<long long>(load.units),
                             load.busySeconds, load.lastEndSeconds);
    }
    for (const MergedShard& shard : info.shards) {
        text += "\n[[shard]]\nshard = " + Quoted(shard.shard) + "\ndirectory = " + Quoted(shard.directory) + "\n";
        if (!shard.host.empty()) text += "host = " + Quoted(shard.host) + "\n";
        if (shard.processes > 0) text += "processes = " + std::to_string(shard.processes) + "\n";
        if (shard.threads > 0) text += "threads_per_process = " + std::to_string(shard.threads) + "\n";
    }
    WriteOutputFile(directory / "manifest.toml", text);
}

MergedShard ReadShardManifest(const fs::path& directory, const std::string& shard) {
    // Host empty and counts 0 stand for "not known". They stay that way when the manifest is
    // missing, unreadable or not TOML, because every std::exception is caught below.
    MergedShard merged{shard, Utf8FromPath(directory), {}, 0, 0};
    try {
        // Links::Refuse keeps the manifest inside the shard folder: a symbolic link in its place
        // is an error, and the shard is merged with unknown facts.
        const std::string text = ReadGridText(directory / "manifest.toml", FileOpening::Links::Refuse);
        const toml::table manifest = toml::parse(std::string_view(text), std::string_view("manifest.toml"));
        merged.host = manifest["host"].value_or(std::string());
        merged.processes = CountOrUnknown(manifest["processes"], std::numeric_limits<int>::max());
        merged.threads = CountOrUnknown(manifest["threads_per_process"], kMostThreads);
    } catch (const std::exception&) {
        // A shard without a readable manifest is merged all the same; what ran it is not known.
    }
    return merged;
}

std::string CommandLineText(const std::string& command, const std::vector<std::string>& arguments) {
    std::string text = "raftmere-sim " + command;
    for (const std::string& argument : arguments) {
        // An argument made only of these characters is written bare. Any other, the empty one
        // included, is single-quoted, with each ' written as '\'' in POSIX shell style. For
        // example, it's becomes 'it'\''s' and an empty argument becomes ''.
        const bool plain = !argument.empty() && argument.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+@%") == std::string::npos;
        if (plain) {
            text += " " + argument;
            continue;
        }
        text += " '";
        for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += "'";
    }
    return text;
}

std::string UtcNow() {
    using namespace std::chrono;
    // The time is floored to whole seconds and split into a calendar day and a time of day. It is
    // printed as YYYY-MM-DDTHH:MM:SSZ in UTC.
    const sys_seconds now = floor<seconds>(system_clock::now());
    const sys_days day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    return FormatPrintf("%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                        static_cast<int>(time.seconds().count()));
}

}  // namespace scan
