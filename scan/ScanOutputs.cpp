#include "scan/ScanOutputs.h"
#include "RaftmereVersion.h"

#include "plot/CurvePlot.h"
#include "scan/ScanFiles.h"
#include "format/PrintfFormat.h"
#include "scan/ScanTables.h"
#include "core/ReplacingFile.h"

#include <toml++/toml.h>

#include <QBuffer>
#include <QGuiApplication>

#include <ctime>
#include <unistd.h>
#include <optional>
#include <stdexcept>

namespace scan {

namespace fs = std::filesystem;

namespace {

QString CurveLabel(const ScanGrid& grid, std::int64_t set) {
    const std::string values = grid.VaryingValues(set);
    return QString::fromStdString(values.empty() ? "set " + std::to_string(set) : values);
}

// One summarized value against Xc, one curve per set.
struct PlottedQuantity {
    const char* name;  // of the files, and of the value (SummarizedValues)
    const char* title;
    const char* yLabel;
};
constexpr PlottedQuantity kLoShare{"mXLo", "Molecules in Lo against composition (mean, 95 % band)",
                                   "mXLo (% of molecules in Lo)"};
constexpr PlottedQuantity kVolume{"AveMolVol", "Average molecular volume against composition (mean, 95 % band)",
                                  "AveMolVol (nm^3/molecule)"};
constexpr PlottedQuantity kLargestShare{"largest_share",
                                        "Largest Lo domain's share of the lattice against composition (mean, 95 % band)",
                                        "largest_share (% of lattice points)"};

plot::CurvePlot PlotOf(const ScanGrid& grid, const std::vector<SetSummary>& summaries, const PlottedQuantity& quantity) {
    const std::size_t value = SummarizedValueIndex(grid, quantity.name);
    plot::CurvePlot plot;
    plot.title = quantity.title;
    plot.xLabel = "Xc (cholesterol mole fraction)";
    plot.yLabel = quantity.yLabel;
    for (const SetSummary& summary : summaries) {
        plot::PlotCurve curve;
        curve.label = CurveLabel(grid, summary.set);
        for (const CompositionSummary& c : summary.compositions) {
            const SampleSummary& s = c.values[value];
            curve.x.push_back(c.xc);
            curve.y.push_back(s.mean);
            curve.low.push_back(s.ciLow);
            curve.high.push_back(s.ciHigh);
        }
        plot.curves.push_back(std::move(curve));
    }
    return plot;
}

void WritePlot(const fs::path& directory, const ScanGrid& grid, const std::vector<SetSummary>& summaries,
               const PlottedQuantity& quantity) {
    const plot::CurvePlot curves = PlotOf(grid, summaries, quantity);
    const std::string name = quantity.name;
    const QByteArray svg = plot::RenderCurvePlotSvg(curves);
    WriteOutputFile(directory / (name + ".svg"), std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plot::RenderCurvePlotImage(curves).save(&buffer, "PNG");
    WriteOutputFile(directory / (name + ".png"), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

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

void WriteScanResults(const fs::path& directory, const ScanGrid& grid, const UnitRowSource& source) {
    ReplacingFile runs((directory / "runs.csv").string(), "scan result");
    ReplacingFile summary((directory / "summary.csv").string(), "scan result");
    TableWriter writer(grid, [&](const std::string& text) { runs.Write(text); },
                       [&](const std::string& text) { summary.Write(text); });
    const bool plotted = grid.SetCount() <= kMostPlottedSets;
    std::vector<SetSummary> summaries;
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        std::optional<SetSummary> written = writer.WriteSet(set, source);
        if (written && plotted) summaries.push_back(std::move(*written));
    }
    ReplacingFile::CommitTogether({&runs, &summary});
    if (!plotted) return;
    if (!QGuiApplication::instance()) {
        throw std::logic_error("the plots of a scan need a Qt application (plot::OffscreenApplication) to draw text.");
    }
    const fs::path plots = directory / "plots";
    fs::create_directories(plots);
    WritePlot(plots, grid, summaries, kLoShare);
    WritePlot(plots, grid, summaries, kVolume);
    if (grid.domains) WritePlot(plots, grid, summaries, kLargestShare);
}

void WriteScanManifest(const fs::path& directory, const ScanGrid& grid, const ScanRunInfo& info) {
    std::string text = "# What produced the results in this directory.\n";
    text += "program = \"raftmere-sim " RAFTMERE_VERSION "\"\n";
    text += "build = \"" RAFTMERE_BUILD_ID "\"\n";
    text += "command = " + Quoted(info.command) + "\n";
    text += "command_line = " + Quoted(info.commandLine) + "\n";
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    text += "host = " + Quoted(host) + "\n";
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
    for (std::size_t i = 0; i < info.failures.size(); ++i) text += (i ? ",\n  " : "\n  ") + Quoted(info.failures[i]);
    text += info.failures.empty() ? "]\n" : ",\n]\n";
    text += "grid = " + Quoted(grid.text) + "\n";
    for (std::size_t w = 0; w < info.loads.size(); ++w) {
        const WorkerLoad& load = info.loads[w];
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
    MergedShard merged{shard, directory.string(), {}, 0, 0};
    try {
        const std::string text = ReadGridText(directory / "manifest.toml");
        const toml::table manifest = toml::parse(std::string_view(text), std::string_view("manifest.toml"));
        merged.host = manifest["host"].value_or(std::string());
        merged.processes = static_cast<int>(manifest["processes"].value_or(std::int64_t{0}));
        merged.threads = static_cast<int>(manifest["threads_per_process"].value_or(std::int64_t{0}));
    } catch (const std::exception&) {
        // A shard without a readable manifest is merged all the same; what ran it is not known.
    }
    return merged;
}

std::string CommandLineText(const std::string& command, const std::vector<std::string>& arguments) {
    std::string text = "raftmere-sim " + command;
    for (const std::string& argument : arguments) {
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
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace scan
