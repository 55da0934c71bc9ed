/*
 * Draws each summarized value of a scan against Xc as SVG and PNG files, a curve per set, or in
 * picture mode a point series per combination of plotted values. WriteScanPlots requires a running
 * Qt application, then for each quantity WritePlot builds a figure with FigureOf and renders it
 * both ways. FigureOf turns each SetSummary into curves, groups the plotted parameters into
 * dimensions with DimensionsOf, maps the grid's facet, colour and line choices onto those
 * dimensions, and lets the plot library choose the encoding and lay out the panels. Caption then
 * describes the fixed parameters, the generator, the replicates and the curves that cannot be told
 * apart.
 */
#include "scan/ScanPlots.h"

#include "core/ParameterTable.h"
#include "plot/FacetLayout.h"
#include "plot/FigureRender.h"
#include "scan/ScanFiles.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace scan {

namespace fs = std::filesystem;

namespace {

// One summarized value against Xc.
struct PlottedQuantity {
    const char* name;  // of the value (SummarizedValues)
    const char* file;  // of the files
    const char* what;  // the title's start
    const char* yLabel;
    const char* interval;  // how its 95 % interval is found
};
// Every quantity but the spanning share uses a Student t interval; that share uses a Wilson score
// interval.
constexpr const char* kStudent = "Student t";
constexpr PlottedQuantity kLoShare{"mXLo", "mXLo", "Molecules in Lo", "mXLo (% of molecules in Lo)", kStudent};
constexpr PlottedQuantity kVolume{"AveMolVol", "AveMolVol", "Average molecular volume", "AveMolVol (nm^3/molecule)", kStudent};
constexpr PlottedQuantity kLargestShare{"largest_share", "largest_share", "Largest Lo domain's share of the lattice",
                                        "largest_share (% of lattice points)", kStudent};
// Its file name "spanning" differs from the value name it reads.
constexpr PlottedQuantity kSpanning{"spans_either", "spanning", "Share of replicates with a domain spanning the lattice",
                                    "spans_either (share spanning along x or y)", "Wilson score"};

// Values are printed as FormatParameterValue prints them in the tables.
QString Shown(double value) { return QString::fromStdString(FormatParameterValue(value)); }

// The key is copied by its length, so it needs no terminating null.
QString Key(std::size_t parameter) { return QString::fromUtf8(kParameters[parameter].gridKey.data(),
                                                              static_cast<qsizetype>(kParameters[parameter].gridKey.size())); }

// The parameters that tell the plots' curves apart, grouped by what varies together: a tie
// reads "dx = dy", zipped lists "nx/ny" with values "100/50".
struct PlotDimensions {
    std::vector<plot::Dimension> dimensions;
    std::vector<std::size_t> loops;       // the loop parameter (ScanGrid::DimensionOf) of each
    std::map<std::size_t, std::size_t> ofParameter;  // a plotted parameter's dimension
};

// Plotted parameters are grouped by the loop that drives them, one dimension per loop, in loop
// order from the map. Within a loop, parameters following the same source are tied and joined by "
// = ", and different sources are joined by "/". Example: nx and ny zipped give "nx/ny" with values
// "100/50".
PlotDimensions DimensionsOf(const ScanGrid& grid) {
    PlotDimensions found;
    std::map<std::size_t, std::vector<std::size_t>> members;  // loop -> plotted parameters, in grid order
    for (std::size_t i : grid.PlottedParameters()) members[grid.DimensionOf(i)].push_back(i);
    for (const auto& [loop, parameters] : members) {
        std::map<std::size_t, QStringList> tied;  // the parameter followed -> the names that take its values
        std::vector<std::size_t> sources;
        for (std::size_t i : parameters) {
            // Each source is recorded once, in the order first met.
            if (!tied.count(grid.follows[i])) sources.push_back(grid.follows[i]);
            tied[grid.follows[i]] << Key(i);
        }
        plot::Dimension dimension;
        QStringList names;
        for (std::size_t s : sources) names << tied[s].join(" = ");
        dimension.name = names.join("/");
        for (std::size_t v = 0; v < grid.values[loop].size(); ++v) {
            QStringList values;
            for (std::size_t s : sources) values << Shown(grid.values[s][v]);
            dimension.values.push_back(values.join("/"));
        }
        // A parameter's dimension index is the current count, read before this dimension is
        // appended.
        for (std::size_t i : parameters) found.ofParameter[i] = found.dimensions.size();
        found.loops.push_back(loop);
        found.dimensions.push_back(std::move(dimension));
    }
    return found;
}

// The groups of curves that cannot be told apart a caption names; the rest it counts.
constexpr std::size_t kAlikeNamed = 12;

// "Fixed: nx = 200, ...; generator original; n = 5 replicates per set; ...", and which curves
// cannot be told apart.
QString Caption(const ScanGrid& grid, bool merged, const char* interval, const std::vector<QString>& alike) {
    QStringList fixed;
    const std::vector<std::size_t> varying = grid.VaryingParameters();
    const std::size_t xchol = ParameterIndex(ParameterField::Xchol);
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        // xchol is used only in picture mode, so it is left out of the caption otherwise.
        const bool unused = i == xchol && !grid.PictureMode();
        if (kParameters[i].gridKey.empty() || unused || std::find(varying.begin(), varying.end(), i) != varying.end()) continue;
        // A fixed parameter takes the first value of the list it follows.
        fixed << Key(i) + " = " + Shown(grid.values[grid.follows[i]].front());
    }
    QString caption = fixed.isEmpty() ? QString() : "Fixed: " + fixed.join(", ") + ". ";
    caption += grid.generator == PlacementGenerator::Pcg64 ? QString("Generator pcg64, seed %1. ").arg(grid.seed)
                                                           : QString("Generator original. ");
    caption += QString("n = %1 replicate%2 per set; mean and 95 % confidence interval (%3).")
                   .arg(grid.replicates)
                   .arg(grid.replicates == 1 ? "" : "s")
                   .arg(interval);
    if (merged) caption += " Curves that coincide exactly are drawn once, labelled with all their sets.";
    if (!alike.empty()) {
        QStringList named;
        for (std::size_t i = 0; i < alike.size() && i < kAlikeNamed; ++i) named << alike[i];
        // Beyond 12 groups the rest are counted. Example: 15 groups name 12, then "and 3 more".
        if (alike.size() > kAlikeNamed) named << QString("and %1 more").arg(alike.size() - kAlikeNamed);
        caption += QString(" Cannot be told apart, each inside the others' 95 % %1 at every composition: %2.")
                       .arg(grid.PictureMode() ? "error bars" : "bands", named.join("; "));
    }
    return caption;
}

plot::Figure FigureOf(const ScanGrid& grid, const std::vector<SetSummary>& summaries, const PlottedQuantity& quantity) {
    const std::size_t value = SummarizedValueIndex(grid, quantity.name);
    const PlotDimensions found = DimensionsOf(grid);
    // A curve per set; in picture mode a series per combination of the plotted parameters, with
    // a point for each set (each composition).
    std::vector<plot::Curve> curves;
    // Maps the value indices of the plotted loops to a curve, so sets sharing them are found in
    // picture mode.
    std::map<std::vector<std::size_t>, std::size_t> seriesAt;
    for (const SetSummary& summary : summaries) {
        std::vector<std::size_t> at;
        for (std::size_t loop : found.loops) at.push_back(grid.ValueIndexOf(summary.set, loop));
        const auto [place, added] = seriesAt.try_emplace(at, curves.size());
        // Outside picture mode every set starts its own curve, and place is pointed at it. In
        // picture mode, sets with the same plotted values add points to one series.
        if (added || !grid.PictureMode()) {
            place->second = curves.size();
            curves.push_back({at, {}, {}, {}, {}});
        }
        plot::Curve& curve = curves[place->second];
        for (const CompositionSummary& c : summary.compositions) {
            const SampleSummary& s = c.values[value];
            curve.x.push_back(c.xc);
            curve.y.push_back(s.mean);
            curve.low.push_back(s.ciLow);
            curve.high.push_back(s.ciHigh);
        }
    }
    plot::EncodingChoice chosen;
    // Maps the grid's chosen facet, colour or line parameter to its dimension. map::at throws if
    // that parameter is not plotted.
    const auto dimension = [&](const std::optional<std::size_t>& parameter) -> std::optional<std::size_t> {
        if (!parameter) return std::nullopt;
        return found.ofParameter.at(*parameter);
    };
    chosen.facet = dimension(grid.plot.facet);
    chosen.colour = dimension(grid.plot.colour);
    chosen.line = dimension(grid.plot.line);
    const plot::Encoding encoding = plot::ChooseEncoding(found.dimensions, curves.size(), chosen);

    plot::Figure figure;
    figure.points = grid.PictureMode();
    figure.title = QString(quantity.what) + (figure.points ? " at each set's composition (mean, 95 % error bars)"
                                                           : " against composition (mean, 95 % band)");
    figure.xLabel = "Xc (cholesterol mole fraction)";
    figure.yLabel = quantity.yLabel;
    plot::Faceting faceting = plot::LayOutPanels(found.dimensions, curves, encoding);
    figure.panels = std::move(faceting.panels);
    figure.key = std::move(faceting.key);
    std::size_t series = 0;
    for (const plot::FigurePanel& panel : figure.panels) series += panel.series.size();
    // Fewer series than curves means some coinciding curves were merged into one.
    figure.caption = Caption(grid, series < curves.size(), quantity.interval, faceting.alike);
    return figure;
}

void WritePlot(const fs::path& directory, const ScanGrid& grid, const std::vector<SetSummary>& summaries,
               const PlottedQuantity& quantity) {
    const plot::Figure figure = FigureOf(grid, summaries, quantity);
    const std::string name = quantity.file;
    const plot::FigureSize size{grid.plot.widthMm, grid.plot.heightMm, grid.plot.columns};
    const QByteArray svg = plot::RenderFigureSvg(figure, size);
    // The SVG is written first, so a failure in the PNG step leaves the SVG in place.
    WriteOutputFile(directory / (name + ".svg"), std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
    QByteArray png;
    // The PNG is encoded into memory so that it goes through WriteOutputFile like the SVG.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plot::RenderFigureImage(figure, size, grid.plot.dpi).save(&buffer, "PNG");
    WriteOutputFile(directory / (name + ".png"), std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

// The plots of a grid: with domains, the largest domain's share and spanning too.
std::vector<const PlottedQuantity*> QuantitiesPlotted(const ScanGrid& grid) {
    // Domain counting adds the largest domain's share and the spanning share.
    if (!grid.domains) return {&kLoShare, &kVolume};
    return {&kLoShare, &kVolume, &kLargestShare, &kSpanning};
}

}  // namespace

// This build has Qt, so plots can always be drawn.
bool CanDrawScanPlots() { return true; }

int ScanPlotCount(const ScanGrid& grid) { return static_cast<int>(QuantitiesPlotted(grid).size()); }

void WriteScanPlots(const fs::path& directory, const ScanGrid& grid, const std::vector<SetSummary>& summaries) {
    // Checked before any figure is built, so a missing application leaves no plot files.
    if (!QGuiApplication::instance()) {
        throw std::logic_error("the plots of a scan need a Qt application (plot::OffscreenApplication) to draw text.");
    }
    for (const PlottedQuantity* quantity : QuantitiesPlotted(grid)) WritePlot(directory, grid, summaries, *quantity);
}

}  // namespace scan
