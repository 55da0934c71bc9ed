/*
 * Draws the session's run results as two stacked curve plots against Xc (molecules in Lo, and
 * average molecular volume), with a legend beside or under them, and exports, copies or saves
 * them. Plots rebuilds the curves from SessionResults each time they are needed, and LayoutOf
 * divides the area between panels and legend. PaintOn and HoverText both go through those two, so
 * a tooltip answers for the point drawn under the mouse. The pane listens to the results and
 * redraws at most once per screen frame during a run. An event filter on its plot area handles
 * painting, tooltips and the context menu.
 */
#include "app/results/CResultsPane.h"

#include "app/results/ResultsPlotStyle.h"
#include "app/results/SaveFailureText.h"
#include "core/ReplacingFile.h"
#include "format/PrintfFormat.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ResourceLookup.h"
#include "platform/styles/VisualManager.h"
#include "res/Resource.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One quantity of a run's compositions against Xc.
struct Quantity {
    const char* title;
    const char* yLabel;
    // Pointer to the RunResult field this quantity plots; each entry of kQuantities becomes one
    // panel, in order.
    double RunResult::*value;
};
constexpr Quantity kQuantities[] = {
    {"Molecules in Lo", "mXLo (%)", &RunResult::mXLo},
    {"Average molecular volume", "AveMolVol (nm^3/molecule)", &RunResult::AveMolVol},
};

// How near the mouse a point must be for its values to show, in pixels.
constexpr double kHoverDistance = 8.0;

// The look in force, or the classic one before any.
LookColours CurrentLook() {
    if (const CMFCVisualManager* manager = CMFCVisualManager::GetInstance()) return manager->Colours();
    // With no visual manager set, a default-constructed one supplies the classic colours.
    return CMFCVisualManager().Colours();
}

}  // namespace

// The pane keeps m_Results by reference and registers itself as its change listener, so the
// results must outlive the pane.
CResultsPane::CResultsPane(SessionResults& results) : m_Results(results), m_pPlotArea(new ResultsPlotArea(this)) {
    m_pPlotArea->setMouseTracking(true);
    // Opaque paint is possible because PaintOn fills the whole area before drawing.
    m_pPlotArea->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pPlotArea->setMinimumSize(200, 220);
    m_pPlotArea->installEventFilter(this);
    setWidget(m_pPlotArea);
    m_Results.SetChangeListener([this] { OnResultsChanged(); });
}

std::vector<plot::CurvePlot> CResultsPane::Plots() const {
    const std::deque<SessionResults::Run>& runs = m_Results.Runs();
    const std::vector<std::string> labels = m_Results.Labels();
    // Each run in colour keeps the colour of its number where no newer run in colour has it,
    // so that colours stay put as runs are added; otherwise it takes the first one free. No
    // two runs in colour share one.
    constexpr std::size_t kColours = 10;
    static_assert(kLabelledRuns <= kColours);
    std::vector<int> colours(runs.size(), -1);
    std::vector<bool> taken(kColours, false);
    // Walks from the newest run back through kLabelledRuns runs. Example: newest run 13 takes
    // colour (13-1) % 10 = 2; the run before it, run 3, would also take 2, finds it taken, and
    // takes the first free one, 0.
    for (std::size_t i = runs.size(); i-- > 0 && runs.size() - 1 - i < kLabelledRuns;) {
        std::size_t colour = static_cast<std::size_t>(runs[i].number - 1) % kColours;
        if (taken[colour]) colour = static_cast<std::size_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
        taken[colour] = true;
        colours[i] = static_cast<int>(colour);
    }
    std::vector<plot::CurvePlot> plots;
    for (const Quantity& quantity : kQuantities) {
        plot::CurvePlot plot;
        plot.title = QString::fromLatin1(quantity.title);
        plot.xLabel = QStringLiteral("Xc");
        plot.yLabel = QString::fromLatin1(quantity.yLabel);
        plot.xMin = 0.0;
        // The x axis is fixed at 0 to 0.5, whatever the runs' Xc values.
        plot.xMax = 0.5;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const SessionResults::Run& run = runs[i];
            const std::size_t age = runs.size() - 1 - i;  // 0: the newest
            plot::PlotCurve curve;
            // Labels() is indexed like Runs(), so index i names run i.
            curve.label = QString::fromStdString(labels[i]);
            // Runs of the same parameters are told apart by their numbers, "... (run 7)": in
            // the legend the parameters head them once, and each entry is its number.
            static const QRegularExpression kNumbered(QStringLiteral("^(.+) \\((run \\d+)\\)$"));
            // Example: "Nx=100 (run 7)" gives heading "Nx=100" and own entry "run 7"; a label
            // without the suffix keeps neither.
            if (const QRegularExpressionMatch numbered = kNumbered.match(curve.label); numbered.hasMatch()) {
                curve.legendHeading = numbered.captured(1);
                curve.legendOwn = numbered.captured(2);
            }
            for (const RunResult& result : run.results) {
                curve.x.push_back(result.Xc);
                curve.y.push_back(result.*quantity.value);
            }
            curve.faded = age >= kLabelledRuns;
            // Widths: newest 2.0, then 1.0 at age 1, 0.8 at age 5, and 0.55 from age 10 on.
            curve.weight = age == 0 ? 2.0 : std::max(0.55, 1.0 - 0.05 * static_cast<double>(age - 1));
            // Faded runs all take colour 0; only runs in colour use the numbers chosen above.
            curve.colour = curve.faded ? 0 : colours[i];
            plot.curves.push_back(std::move(curve));
        }
        plots.push_back(std::move(plot));
    }
    return plots;
}

// Splits the panel rectangle into two stacked areas and picks the one at index.
QRectF ResultsPaneLayout::PanelArea(std::size_t index) const { return plot::StackedPlotArea(panels, index, 2); }

plot::PlotStyle CResultsPane::Style() const { return Layout(m_pPlotArea->size()).style; }

// Rebuilds the plots on each call.
ResultsPaneLayout CResultsPane::Layout(QSize size) const { return LayoutOf(size, Plots()); }

ResultsPaneLayout CResultsPane::LayoutOf(QSize size, const std::vector<plot::CurvePlot>& plots) const {
    ResultsPaneLayout layout;
    plot::PlotStyle& style = layout.style;
    style = ResultsPlotStyle(CurrentLook(), font());
    style.legendNewestFirst = true;
    style.legendMore = LoadResourceString(IDS_RESULTS_LEGEND_MORE);
    style.legendWidth = 0.0;
    style.legendGap = style.fontPixelSize;  // room right of the panels
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The legend lists the first plot's curves; both plots carry the same runs and labels.
    const std::vector<plot::PlotCurve>& curves = plots.front().curves;
    const double margin = style.fontPixelSize * 0.75;
    // Example: in a 900-pixel pane, a widest label of 90 pixels gives a width of 120, and one of
    // 400 gives 300, the third of the pane.
    if (size.width() >= kLegendBesideWidth) {
        // Beside: as wide as the widest label, up to a third of the pane; longer ones wrap.
        double widest = 0.0;
        for (const plot::PlotCurve& curve : curves) {
            if (!curve.faded) widest = std::max(widest, plot::LegendEntryWidth(curve.label, style));
        }
        const double width = std::clamp(widest, 120.0, area.width() / 3);
        const QRectF band(area.right() - width - margin, style.topMargin, width, area.height() - style.topMargin);
        layout.legend = plot::LayOutLegend(curves, band, style);
        layout.panels = QRectF(area.left(), area.top(), band.left() - area.left(), area.height());
        return layout;
    }
    // Under: the room it needs, up to half the height.
    const QRectF band(margin, 0, area.width() - 2 * margin, area.height() / 2);
    // The first layout, in a very tall band, only measures the height the whole legend needs; the
    // second lays it out in the height actually granted.
    const double needed = plot::LayOutLegend(curves, QRectF(band.topLeft(), QSizeF(band.width(), 1e9)), style).height;
    const double height = std::min(needed, band.height());
    layout.legend = plot::LayOutLegend(curves, QRectF(margin, area.bottom() - height - margin / 2, band.width(), height), style);
    // The panels lose the legend's height plus a margin only when the legend takes any room.
    layout.panels = QRectF(area.left(), area.top(), area.width(), area.height() - (height > 0 ? height + margin : 0.0));
    return layout;
}

plot::PlotStyle CResultsPane::ExportStyle() const {
    QFont exportFont = font();
    // A fixed 14-pixel font and a 300-wide legend keep exported images independent of the pane's
    // size and font size.
    exportFont.setPixelSize(14);
    plot::PlotStyle style = ResultsPlotStyle(CurrentLook(), exportFont);
    style.legendWidth = 300;
    style.legendNewestFirst = true;
    style.legendMore = LoadResourceString(IDS_RESULTS_LEGEND_MORE);
    return style;
}

void CResultsPane::OnResultsChanged() {
    // A hidden pane draws nothing here; it is painted whole when shown.
    if (!isVisible()) return;
    if (!m_Results.RunUnderWay()) {
        // Outside a run the next change redraws at once, since an invalid timer passes the check
        // below.
        m_Drawn.invalidate();
        m_pPlotArea->update();
        return;
    }
    // A sweep handles no events until it ends: the area is drawn from here, at most once per
    // frame of the screen.
    const double refreshRate = screen() != nullptr ? screen()->refreshRate() : 0.0;
    // Example: at 60 Hz a frame is 16,666,666 ns; a screen that reports no rate counts as 60 Hz.
    const qint64 frameNs = static_cast<qint64>(1e9 / (refreshRate > 0.0 ? refreshRate : 60.0));
    if (m_Drawn.isValid() && m_Drawn.nsecsElapsed() < frameNs) {
        m_pPlotArea->update();  // the last compositions, once the run lets events through
        return;
    }
    m_pPlotArea->repaint();
    m_Drawn.start();
}

void CResultsPane::PaintOn(QPainter& painter, QSize size) const {
    const std::vector<plot::CurvePlot> plots = Plots();
    const ResultsPaneLayout layout = LayoutOf(size, plots);
    // The whole area is filled first, as the plot area's opaque-paint attribute requires.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), layout.style.background);
    for (std::size_t i = 0; i < plots.size(); ++i) plot::PaintCurvePlot(painter, plots[i], layout.PanelArea(i), layout.style);
    plot::PaintLegend(painter, layout.legend, layout.style);
}

QImage CResultsPane::Render(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOn(painter, size);
    // Ended before returning, so all drawing has reached the image.
    painter.end();
    return image;
}

QString CResultsPane::HoverText(QPoint at) const {
    const std::vector<plot::CurvePlot> plots = Plots();
    const ResultsPaneLayout layout = LayoutOf(m_pPlotArea->size(), plots);
    // Only points closer than kHoverDistance pixels qualify, and the nearest of them wins.
    double best = kHoverDistance;
    std::size_t bestRun = 0, bestPoint = 0;
    bool found = false;
    for (std::size_t p = 0; p < plots.size(); ++p) {
        const plot::PlotMapping mapping = plot::MapCurvePlot(plots[p], layout.PanelArea(p), layout.style);
        // The newest first: where curves meet, the one drawn on top answers.
        for (std::size_t c = plots[p].curves.size(); c-- > 0;) {
            const plot::PlotCurve& curve = plots[p].curves[c];
            if (curve.faded) continue;
            for (std::size_t i = 0; i < curve.x.size(); ++i) {
                const QPointF point = mapping.ToPixel(curve.x[i], curve.y[i]);
                const double distance = std::hypot(point.x() - at.x(), point.y() - at.y());
                // Strictly less, so at an equal distance the newer curve, visited first, keeps the
                // answer.
                if (distance < best) {
                    best = distance;
                    // The curve index equals the run index, as Plots makes one curve per run in
                    // order.
                    bestRun = c;
                    bestPoint = i;
                    found = true;
                }
            }
        }
    }
    if (!found) return {};
    const SessionResults::Run& run = m_Results.Runs()[bestRun];
    const RunResult& r = run.results[bestPoint];
    // Example: an Xc of 0.25 shows as "Xc = 0.250" below the run's label.
    return QString::fromStdString(m_Results.Labels()[bestRun] +
                                  FormatPrintf("\nXc = %.3f\nmXLo = %.5f\nAveMolVol = %.7f\nnLo = %d", r.Xc, r.mXLo,
                                               r.AveMolVol, r.nLo));
}

bool CResultsPane::WriteFile(const QString& path, const QByteArray& bytes, int whatId) {
    try {
        // The path in the platform's local 8-bit encoding.
        ReplacingFile::WriteWhole(QFile::encodeName(path).toStdString(),
                                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return true;
    } catch (const ReplacingFileError& error) {
        // The box names what was being saved (whatId) and the path, with the error's text.
        ShowMessageBox(this, SaveFailureText(whatId, path, error.what()), QMessageBox::Warning);
        return false;
    }
}

bool CResultsPane::ExportPng(const QString& path) {
    // Fixed export size and ExportStyle, so the file does not depend on the pane's size.
    const QImage image = plot::RenderStackedPlotsImage(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle());
    QByteArray png;
    QBuffer buffer(&png);
    // Encoded into memory first, so the file is written, and failures reported, the same way as
    // the SVG and CSV.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return WriteFile(path, png, IDS_RESULTS_PNG_FILE);
}

bool CResultsPane::ExportSvg(const QString& path) {
    const QByteArray svg = plot::RenderStackedPlotsSvg(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle(),
                                                       LoadResourceString(IDS_RESULTS_PANE));
    return WriteFile(path, svg, IDS_RESULTS_SVG_FILE);
}

bool CResultsPane::SaveCsv(const QString& path) {
    const std::string csv = m_Results.RunsCsv();
    return WriteFile(path, QByteArray::fromStdString(csv), IDS_RESULTS_CSV_FILE);
}

void CResultsPane::CopyImage() {
    // The same image the PNG export writes.
    QApplication::clipboard()->setImage(
        plot::RenderStackedPlotsImage(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle()));
}

void CResultsPane::AskAndWrite(const QString& proposed, bool (CResultsPane::*write)(const QString&)) {
    const QString path = AskSaveFileName(window(), proposed);
    // An empty path means the dialog was dismissed; WriteFile has already reported any failed
    // write.
    if (!path.isEmpty()) (this->*write)(path);
}

QMenu* CResultsPane::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    // With no runs, saving CSV and clearing are disabled; the exports stay enabled.
    const bool any = !m_Results.Runs().empty();
    menu->addAction(LoadResourceString(IDS_RESULTS_EXPORT_PNG), this,
                    [this] { AskAndWrite(QStringLiteral("results.png"), &CResultsPane::ExportPng); });
    menu->addAction(LoadResourceString(IDS_RESULTS_EXPORT_SVG), this,
                    [this] { AskAndWrite(QStringLiteral("results.svg"), &CResultsPane::ExportSvg); });
    menu->addAction(LoadResourceString(IDS_RESULTS_COPY_IMAGE), this, [this] { CopyImage(); });
    menu->addAction(LoadResourceString(IDS_RESULTS_SAVE_CSV), this,
                    [this] { AskAndWrite(QStringLiteral("runs.csv"), &CResultsPane::SaveCsv); })
        ->setEnabled(any);
    menu->addSeparator();
    QMenu* remove = menu->addMenu(LoadResourceString(IDS_RESULTS_REMOVE));
    const std::vector<std::string> labels = m_Results.Labels();
    const std::deque<SessionResults::Run>& runs = m_Results.Runs();
    // The newest first; a run under way stays until it ends.
    for (std::size_t i = runs.size(); i-- > 0 && runs.size() - i <= 30;) {
        if (!runs[i].finished) continue;
        const int number = runs[i].number;
        // Captures the run's number, not its index, and Remove is given that number.
        remove->addAction(QString::fromStdString(labels[i]), this, [this, number] { m_Results.Remove(number); });
    }
    // Disabled when no finished run is listed.
    remove->setEnabled(!remove->isEmpty());
    menu->addAction(LoadResourceString(IDS_RESULTS_CLEAR), this, [this] { ClearAll(); })->setEnabled(any);
    return menu;
}

bool CResultsPane::ClearAll() {
    std::size_t finished = 0;
    for (const SessionResults::Run& run : m_Results.Runs()) finished += run.finished ? 1 : 0;
    // Nothing finished: no question, no change.
    if (finished == 0) return false;
    const auto answer = QMessageBox::question(window(), QCoreApplication::applicationName(),
                                              LoadResourceString(IDS_RESULTS_CLEAR_QUESTION).arg(finished),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
    m_Results.Clear();
    return true;
}

bool CResultsPane::eventFilter(QObject* watched, QEvent* event) {
    // Only the plot area's events are handled here; the pane's own go to the base.
    if (watched != m_pPlotArea) return CDockablePane::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_pPlotArea);
        PaintOn(painter, m_pPlotArea->size());
        // Returning true stops the area's own painting; PaintOn has drawn all of it.
        return true;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = HoverText(help->pos());
        if (text.isEmpty()) {
            // No point near: any tooltip showing is hidden.
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, m_pPlotArea);
        }
        return true;
    }
    case QEvent::ContextMenu: {
        auto* click = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = CreateContextMenu(m_pPlotArea);
        // The menu is created anew for each click and deletes itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(click->globalPos());
        return true;
    }
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        m_pPlotArea->update();
        // Break, not return: these changes also reach the base after the redraw request.
        break;
    default:
        break;
    }
    return CDockablePane::eventFilter(watched, event);
}
