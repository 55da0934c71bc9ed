#include "scan/ScanPlots.h"

#include "plot/CurvePlot.h"
#include "scan/ScanFiles.h"

#include <QBuffer>
#include <QGuiApplication>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

QString CurveLabel(const ScanGrid& grid, std::int64_t set) {
    const std::string values = grid.VaryingValues(set);
    return QString::fromStdString(values.empty() ? "set " + std::to_string(set) : values);
}

CurvePlot PlotOf(const ScanGrid& grid, const std::vector<SetSummary>& summaries, bool volume) {
    CurvePlot plot;
    plot.title = volume ? "Average molecular volume against composition (mean, 95 % band)"
                        : "Molecules in Lo against composition (mean, 95 % band)";
    plot.xLabel = "Xc (cholesterol mole fraction)";
    plot.yLabel = volume ? "AveMolVol (nm^3/molecule)" : "mXLo (% of molecules in Lo)";
    for (const SetSummary& summary : summaries) {
        PlotCurve curve;
        curve.label = CurveLabel(grid, summary.set);
        for (const CompositionSummary& c : summary.compositions) {
            const SampleSummary& s = volume ? c.aveMolVol : c.mXLo;
            curve.x.push_back(c.xc);
            curve.y.push_back(s.mean);
            curve.low.push_back(s.ciLow);
            curve.high.push_back(s.ciHigh);
        }
        plot.curves.push_back(std::move(curve));
    }
    return plot;
}

void WritePlot(const fs::path& directory, const std::string& name, const CurvePlot& plot) {
    const QByteArray svg = RenderCurvePlotSvg(plot);
    WriteOutputFile(directory / (name + ".svg"), std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    RenderCurvePlotImage(plot).save(&buffer, "PNG");
    WriteOutputFile(directory / (name + ".png"), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace

bool CanDrawScanPlots() { return true; }

void WriteScanPlots(const fs::path& directory, const ScanGrid& grid, const std::vector<SetSummary>& summaries) {
    if (!QGuiApplication::instance()) {
        throw std::logic_error("the plots of a scan need a Qt application (plot::OffscreenApplication) to draw text.");
    }
    WritePlot(directory, "mXLo", PlotOf(grid, summaries, false));
    WritePlot(directory, "AveMolVol", PlotOf(grid, summaries, true));
}
