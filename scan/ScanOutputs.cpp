#include "scan/ScanOutputs.h"
#include "RaftmereVersion.h"

#include "plot/CurvePlot.h"
#include "scan/ScanFiles.h"
#include "format/PrintfFormat.h"
#include "scan/ScanTables.h"

#include <QBuffer>
#include <QGuiApplication>

#include <ctime>
#include <stdexcept>

namespace scan {

namespace fs = std::filesystem;

namespace {

QString CurveLabel(const ScanGrid& grid, std::int64_t set) {
    const std::string values = grid.VaryingValues(set);
    return QString::fromStdString(values.empty() ? "set " + std::to_string(set) : values);
}

// One quantity of the summaries against Xc, one curve per set.
struct PlottedQuantity {
    const char* name;  // of the files
    const char* title;
    const char* yLabel;
    SampleSummary CompositionSummary::*summary;
};
constexpr PlottedQuantity kLoShare{"mXLo", "Molecules in Lo against composition (mean, 95 % band)",
                                   "mXLo (% of molecules in Lo)", &CompositionSummary::mXLo};
constexpr PlottedQuantity kVolume{"AveMolVol", "Average molecular volume against composition (mean, 95 % band)",
                                  "AveMolVol (nm^3/molecule)", &CompositionSummary::aveMolVol};
constexpr PlottedQuantity kLargestShare{"largest_share",
                                        "Largest Lo domain's share of the lattice against composition (mean, 95 % band)",
                                        "largest_share (% of lattice points)", &CompositionSummary::largestShare};

plot::CurvePlot PlotOf(const ScanGrid& grid, const std::vector<SetSummary>& summaries, const PlottedQuantity& quantity) {
    plot::CurvePlot plot;
    plot.title = quantity.title;
    plot.xLabel = "Xc (cholesterol mole fraction)";
    plot.yLabel = quantity.yLabel;
    for (const SetSummary& summary : summaries) {
        plot::PlotCurve curve;
        curve.label = CurveLabel(grid, summary.set);
        for (const CompositionSummary& c : summary.compositions) {
            const SampleSummary& s = c.*quantity.summary;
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

void WriteScanResults(const fs::path& directory, const ScanGrid& grid, const std::vector<UnitRecord>& records) {
    const ScanTableTexts tables = FormatScanTables(grid, records);
    WriteOutputFile(directory / "runs.csv", tables.runsCsv);
    WriteOutputFile(directory / "summary.csv", tables.summaryCsv);
    if (!QGuiApplication::instance()) {
        throw std::logic_error("the plots of a scan need a Qt application (plot::OffscreenApplication) to draw text.");
    }
    const fs::path plots = directory / "plots";
    fs::create_directories(plots);
    WritePlot(plots, grid, tables.summaries, kLoShare);
    WritePlot(plots, grid, tables.summaries, kVolume);
    if (grid.domains) WritePlot(plots, grid, tables.summaries, kLargestShare);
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
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace scan
