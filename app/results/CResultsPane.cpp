#include "app/results/CResultsPane.h"

#include "app/results/ResultsPlotStyle.h"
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
    return CMFCVisualManager().Colours();
}

}  // namespace

CResultsPane::CResultsPane(SessionResults& results) : m_Results(results), m_pPlotArea(new ResultsPlotArea(this)) {
    m_pPlotArea->setMouseTracking(true);
    m_pPlotArea->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pPlotArea->setMinimumSize(200, 220);
    m_pPlotArea->installEventFilter(this);
    setWidget(m_pPlotArea);
    m_Results.SetChangeListener([this] { OnResultsChanged(); });
}

std::vector<plot::CurvePlot> CResultsPane::Plots() const {
    const std::deque<SessionResults::Run>& runs = m_Results.Runs();
    const std::vector<std::string> labels = m_Results.Labels();
    std::vector<plot::CurvePlot> plots;
    for (const Quantity& quantity : kQuantities) {
        plot::CurvePlot plot;
        plot.title = QString::fromLatin1(quantity.title);
        plot.xLabel = QStringLiteral("Xc");
        plot.yLabel = QString::fromLatin1(quantity.yLabel);
        plot.xMin = 0.0;
        plot.xMax = 0.5;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const SessionResults::Run& run = runs[i];
            const std::size_t age = runs.size() - 1 - i;  // 0: the newest
            plot::PlotCurve curve;
            curve.label = QString::fromStdString(labels[i]);
            for (const RunResult& result : run.results) {
                curve.x.push_back(result.Xc);
                curve.y.push_back(result.*quantity.value);
            }
            curve.faded = age >= kLabelledRuns;
            curve.weight = age == 0 ? 2.0 : std::max(0.55, 1.0 - 0.05 * static_cast<double>(age - 1));
            curve.colour = (run.number - 1) % 10;
            plot.curves.push_back(std::move(curve));
        }
        plots.push_back(std::move(plot));
    }
    return plots;
}

plot::PlotStyle CResultsPane::Style() const { return PaneStyle(m_pPlotArea->width()); }

plot::PlotStyle CResultsPane::PaneStyle(int width) const {
    plot::PlotStyle style = ResultsPlotStyle(CurrentLook(), font());
    // The legend takes a share of a wide pane and none of a narrow one.
    style.legendWidth = width < 380 ? 0.0 : std::min(240.0, width * 0.3);
    style.legendNewestFirst = true;
    return style;
}

plot::PlotStyle CResultsPane::ExportStyle() const {
    QFont exportFont = font();
    exportFont.setPixelSize(14);
    plot::PlotStyle style = ResultsPlotStyle(CurrentLook(), exportFont);
    style.legendWidth = 300;
    style.legendNewestFirst = true;
    return style;
}

void CResultsPane::OnResultsChanged() {
    if (!isVisible()) return;
    if (!m_Results.RunUnderWay()) {
        m_Drawn.invalidate();
        m_pPlotArea->update();
        return;
    }
    // A sweep handles no events until it ends: the area is drawn from here, at most once per
    // frame of the screen.
    const double refreshRate = screen() != nullptr ? screen()->refreshRate() : 0.0;
    const qint64 frameNs = static_cast<qint64>(1e9 / (refreshRate > 0.0 ? refreshRate : 60.0));
    if (m_Drawn.isValid() && m_Drawn.nsecsElapsed() < frameNs) {
        m_pPlotArea->update();  // the last compositions, once the run lets events through
        return;
    }
    m_pPlotArea->repaint();
    m_Drawn.start();
}

void CResultsPane::Paint() {
    QPainter painter(m_pPlotArea);
    const std::vector<plot::CurvePlot> plots = Plots();
    plot::PlotStyle style = Style();
    const QRectF area(m_pPlotArea->rect());
    painter.fillRect(area, style.background);
    for (std::size_t i = 0; i < plots.size(); ++i) {
        style.showLegend = i == 0;  // one legend serves both panels
        plot::PaintCurvePlot(painter, plots[i], plot::StackedPlotArea(area, i, plots.size()), style);
    }
}

QString CResultsPane::HoverText(QPoint at) const {
    const std::vector<plot::CurvePlot> plots = Plots();
    const plot::PlotStyle style = Style();
    const QRectF area(m_pPlotArea->rect());
    double best = kHoverDistance;
    std::size_t bestRun = 0, bestPoint = 0;
    bool found = false;
    for (std::size_t p = 0; p < plots.size(); ++p) {
        const plot::PlotMapping mapping = plot::MapCurvePlot(plots[p], plot::StackedPlotArea(area, p, plots.size()), style);
        // The newest first: where curves meet, the one drawn on top answers.
        for (std::size_t c = plots[p].curves.size(); c-- > 0;) {
            const plot::PlotCurve& curve = plots[p].curves[c];
            if (curve.faded) continue;
            for (std::size_t i = 0; i < curve.x.size(); ++i) {
                const QPointF point = mapping.ToPixel(curve.x[i], curve.y[i]);
                const double distance = std::hypot(point.x() - at.x(), point.y() - at.y());
                if (distance < best) {
                    best = distance;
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
    return QString::fromStdString(m_Results.Labels()[bestRun] +
                                  FormatPrintf("\nXc = %.3f\nmXLo = %.5f\nAveMolVol = %.7f\nnLo = %d", r.Xc, r.mXLo,
                                               r.AveMolVol, r.nLo));
}

bool CResultsPane::WriteFile(const QString& path, const QByteArray& bytes, const char* description) {
    try {
        ReplacingFile::WriteWhole(QFile::encodeName(path).toStdString(),
                                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), description);
        return true;
    } catch (const ReplacingFileError& error) {
        ShowMessageBox(this, QString::fromStdString(error.what()), QMessageBox::Warning);
        return false;
    }
}

bool CResultsPane::ExportPng(const QString& path) {
    const QImage image = plot::RenderStackedPlotsImage(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return WriteFile(path, png, "PNG file");
}

bool CResultsPane::ExportSvg(const QString& path) {
    const QByteArray svg = plot::RenderStackedPlotsSvg(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle(),
                                                       LoadResourceString(IDS_RESULTS_PANE));
    return WriteFile(path, svg, "SVG file");
}

bool CResultsPane::SaveCsv(const QString& path) {
    const std::string csv = m_Results.RunsCsv();
    return WriteFile(path, QByteArray::fromStdString(csv), "CSV file");
}

void CResultsPane::CopyImage() {
    QApplication::clipboard()->setImage(
        plot::RenderStackedPlotsImage(Plots(), QSize(kExportWidth, kExportHeight), ExportStyle()));
}

void CResultsPane::AskAndWrite(const QString& proposed, bool (CResultsPane::*write)(const QString&)) {
    const QString path = AskSaveFileName(window(), proposed);
    if (!path.isEmpty()) (this->*write)(path);
}

QMenu* CResultsPane::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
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
        remove->addAction(QString::fromStdString(labels[i]), this, [this, number] { m_Results.Remove(number); });
    }
    remove->setEnabled(!remove->isEmpty());
    menu->addAction(LoadResourceString(IDS_RESULTS_CLEAR), this, [this] { m_Results.Clear(); })->setEnabled(any);
    return menu;
}

bool CResultsPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pPlotArea) return CDockablePane::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        Paint();
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = HoverText(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, m_pPlotArea);
        }
        return true;
    }
    case QEvent::ContextMenu: {
        auto* click = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = CreateContextMenu(m_pPlotArea);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(click->globalPos());
        return true;
    }
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        m_pPlotArea->update();
        break;
    default:
        break;
    }
    return CDockablePane::eventFilter(watched, event);
}
