#include "scan/ScanOutputs.h"
#include "RaftmereVersion.h"

#include "format/PrintfFormat.h"
#include "scan/ScanArguments.h"
#include "scan/ScanFiles.h"
#include "scan/ScanPlots.h"
#include "scan/ScanTables.h"

#include <chrono>

namespace scan {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

void WriteScanResults(const fs::path& directory, const ScanGrid& grid, const std::vector<UnitRecord>& records) {
    const ScanTableTexts tables = FormatScanTables(grid, records);
    WriteOutputFile(directory / "runs.csv", tables.runsCsv);
    WriteOutputFile(directory / "summary.csv", tables.summaryCsv);
    if (!CanDrawScanPlots()) {
        PrintScanError(kPlotsNotMade);
        return;
    }
    const fs::path plots = directory / "plots";
    fs::create_directories(plots);
    WriteScanPlots(plots, grid, tables.summaries);
}

void WriteScanManifest(const fs::path& directory, const ScanGrid& grid, const ScanRunInfo& info) {
    std::string text = "# What produced the results in this directory.\n";
    text += "program = \"raftmere-sim " RAFTMERE_VERSION "\"\n";
    text += "command = " + Quoted(info.command) + "\n";
    text += std::string("generator = \"") + (grid.generator == PlacementGenerator::Pcg64 ? "pcg64" : "original") + "\"\n";
    if (grid.generator == PlacementGenerator::Pcg64) text += "seed = " + std::to_string(grid.seed) + "\n";
    text += std::string("mode = \"") + (grid.PictureMode() ? "picture" : "sweep") + "\"\n";
    text += "sets = " + std::to_string(grid.SetCount()) + "\n";
    text += "replicates = " + std::to_string(grid.replicates) + "\n";
    text += "shard = " + Quoted(info.shard) + "\n";
    text += "units = " + std::to_string(info.unitsTotal) + "\n";
    text += "units_finished = " + std::to_string(info.unitsFinished) + "\n";
    text += "processes = " + std::to_string(info.processes) + "\n";
    text += "threads_per_process = " + std::to_string(info.threads) + "\n";
    text += "started = " + Quoted(info.started) + "\n";
    text += "finished = " + Quoted(info.finished) + "\n";
    text += "failed_units = [";
    for (std::size_t i = 0; i < info.failures.size(); ++i) text += (i ? ",\n  " : "\n  ") + Quoted(info.failures[i]);
    text += info.failures.empty() ? "]\n" : ",\n]\n";
    if (!CanDrawScanPlots()) text += "plots = " + Quoted(kPlotsNotMade) + "\n";
    text += "grid = " + Quoted(grid.text) + "\n";
    for (std::size_t w = 0; w < info.loads.size(); ++w) {
        const WorkerLoad& load = info.loads[w];
        text += FormatPrintf("\n[[worker]]  # %s %zu\nunits = %lld\nbusy_seconds = %.3f\nlast_unit_ended_at_seconds = %.3f\n",
                             info.processes > 1 ? "rank" : "thread", w, static_cast<long long>(load.units),
                             load.busySeconds, load.lastEndSeconds);
    }
    WriteOutputFile(directory / "manifest.toml", text);
}

std::string UtcNow() {
    using namespace std::chrono;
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
