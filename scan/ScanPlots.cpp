#include "scan/ScanPlots.h"

#include "plot/CurvePlot.h"
#include "scan/ScanFiles.h"

#include <QBuffer>
#include <QGuiApplication>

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

}  // namespace

bool CanDrawScanPlots() { return true; }

void WriteScanPlots(const fs::path& directory, const ScanGrid& grid, const std::vector<SetSummary>& summaries) {
    if (!QGuiApplication::instance()) {
        throw std::logic_error("the plots of a scan need a Qt application (plot::OffscreenApplication) to draw text.");
    }
    WritePlot(directory, grid, summaries, kLoShare);
    WritePlot(directory, grid, summaries, kVolume);
    if (grid.domains) WritePlot(directory, grid, summaries, kLargestShare);
}

}  // namespace scan
