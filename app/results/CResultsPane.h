#pragma once

#include "app/results/SessionResults.h"
#include "platform/bars/DockablePane.h"
#include "plot/CurveLegend.h"
#include "plot/CurvePlot.h"

#include <QElapsedTimer>
#include <QWidget>
#include <QString>

#include <vector>

class QMenu;

// Where the pane draws what, for a size of its plot area: the two panels, and one legend for
// both, beside them when the pane is wide and under them when it is narrow.
struct ResultsPaneLayout {
    QRectF panels;
    plot::Legend legend;
    plot::PlotStyle style;  // the panels' (their legend band is empty: the legend is drawn apart)
    QRectF PanelArea(std::size_t index) const;
};

// The widget the pane's panels are drawn on: room for both panels and the legend at first.
class ResultsPlotArea : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {480, 560}; }
};

// The pane "結果": mXLo and AveMolVol against Xc for every run of the session, one panel above
// the other, drawn through plot/ in the colours and font of the look in force. The run under
// way grows as its compositions finish (drawn at most once per frame of the screen, as the
// view draws its echo lines); the newest run is drawn strongest, the kLabelledRuns newest in
// colours of their own with their whole labels in the legend, older ones faded behind them.
// Hovering a point shows its values; the context menu exports the panels (PNG, SVG), copies
// them as an image, saves the session's results as CSV, removes a run or clears them all
// (after a question). Its messages are in the program's language.
class CResultsPane : public CDockablePane {
    Q_OBJECT

public:
    static constexpr std::size_t kLabelledRuns = 10;
    // The size of exported pictures.
    static constexpr int kExportWidth = 1100;
    static constexpr int kExportHeight = 1100;
    // From this width of the plot area on, the legend stands beside the panels.
    static constexpr int kLegendBesideWidth = 640;

    explicit CResultsPane(SessionResults& results);

    // The two panels as drawn now (mXLo, then AveMolVol), and the style of the look in force.
    std::vector<plot::CurvePlot> Plots() const;
    plot::PlotStyle Style() const;
    // The widget the panels are drawn on.
    QWidget* PlotArea() const { return m_pPlotArea; }
    // What the pane draws where at a size of its plot area, and the picture it draws.
    ResultsPaneLayout Layout(QSize size) const;
    QImage Render(QSize size) const;
    // Asks before clearing every finished run; true when they were cleared.
    bool ClearAll();

    // Each writes the whole file beside the earlier one and puts it in place; one that cannot
    // be written shows the reason in a message box, leaves the earlier file as it was and
    // returns false.
    bool ExportPng(const QString& path);
    bool ExportSvg(const QString& path);
    bool SaveCsv(const QString& path);
    void CopyImage();

    // What hovering at a point of the plot area shows: the nearest composition's run and
    // values within a few pixels, else nothing.
    QString HoverText(QPoint at) const;
    // The context menu for a click at a point of the plot area.
    QMenu* CreateContextMenu(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnResultsChanged();
    plot::PlotStyle ExportStyle() const;
    ResultsPaneLayout LayoutOf(QSize size, const std::vector<plot::CurvePlot>& plots) const;
    bool WriteFile(const QString& path, const QByteArray& bytes, int whatId);
    void PaintOn(QPainter& painter, QSize size) const;
    void AskAndWrite(const QString& proposed, bool (CResultsPane::*write)(const QString&));

    SessionResults& m_Results;
    QWidget* m_pPlotArea;
    QElapsedTimer m_Drawn;  // since the plot area was last drawn during a run
};
