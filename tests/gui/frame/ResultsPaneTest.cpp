// The results pane: its points are the very doubles a run writes its data file from; its
// labels name the parameters in which runs differ; it is hidden at first start, listed among
// the bars and kept (shown, docked, floating) across a restart; its exports parse (PNG, SVG
// through xmllint, CSV through pandas) and a failed export keeps the earlier file; it keeps
// a bounded number of runs; and its colours are readable in every look.
#include "app/CMainFrame.h"
#include "app/CRaftmereView.h"
#include "app/results/CResultsPane.h"
#include "app/results/ResultsPlotStyle.h"
#include "app/results/RunLabels.h"
#include "core/DataLines.h"
#include "plot/AxisTicks.h"
#include "plot/CurveLegend.h"
#include "core/RandomGenerator.h"
#include "core/RunSimulation.h"
#include "format/PrintfFormat.h"
#include "platform/bars/DockablePane.h"
#include "platform/styles/VisualManager.h"
#include "platform/styles/VisualManagerOffice2003.h"
#include "platform/styles/VisualManagerOffice2007.h"
#include "platform/styles/VisualManagerOfficeXP.h"
#include "platform/styles/VisualManagerVS2005.h"
#include "platform/styles/VisualManagerVS2008.h"
#include "platform/styles/VisualManagerWindows.h"
#include "render/ImageSurface.h"
#include "res/Resource.h"
#include "tests/gui/frame/FrameTestSupport.h"
#include "tests/gui/view/ViewTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

// Drives a started main frame through Qt Test and checks the results pane against the core and
// against itself. Runs are either requested with the R key and replayed from the same generator
// state, or fed straight into the frame's SessionResults with Begin, Add and Finish. The pane's
// Plots, Layout, Render, exports and ClearAll are then read with no refresh call in between. init
// gives each slot, and each data row, a fresh FrameSession that cleanup drops, and tests that
// reach View or Pane call Start first. The metatype declaration lets a vector of parameters be a
// data-driven column.
Q_DECLARE_METATYPE(std::vector<SimulationParameters>)

namespace {

// Twenty save delays. The tests wait a quarter of it, five save delays, so that a change of layout
// has surely been written before the session stops or is abandoned.
constexpr int kWorkspaceSaved = CFrameWndEx::kSaveStateDelayMs * 20;

// Compares the bit patterns, not the values, so 0.0 and -0.0 differ and a value that differs only
// in its last bit fails. The point is that the pane holds the very doubles the core produced, not
// values parsed back from text.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Collects what a run reports of each composition.
struct ResultsCollector : RunObserver {
    // Filled in the order the core reports compositions, which the tests take to be the order of
    // the data file's lines.
    std::vector<RunResult> results;
    // Only the result is kept; the two counters and the string passed with it are ignored.
    void OnCompositionDone(int, int, const RunResult& result, const std::string&) override { results.push_back(result); }
};

// The run of `p` from generator state `state`, as the core makes it, with its own data file.
std::vector<RunResult> ReplayRun(const SimulationParameters& p, std::uint32_t state, const QString& dataFile) {
    // Seeding with the state captured before the program's own run makes the replay draw the same
    // random sequence, so its results can be compared bit for bit.
    RandomGenerator generator;
    generator.Seed(state);
    Lattice lattice;
    // The replay needs a surface to draw on; the test never reads the 200 by 200 image afterwards.
    QImage image(200, 200, QImage::Format_RGB32);
    render::ImageSurface surface(&image);
    ResultsCollector collector;
    RunOptions options;
    // A separate path, so that the replay does not overwrite the session's own data file, which
    // the test reads afterwards.
    options.dataFilePath = dataFile.toStdString();
    options.observer = &collector;
    RunSimulation(p, lattice, generator, surface, options);
    // The lattice is released explicitly because the replay owns it and nothing else will free it.
    ReleaseLattice(lattice);
    return collector.results;
}

// WCAG 2 contrast, worked out here apart from the program's.
double Contrast(const QColor& a, const QColor& b) {
    // sRGB channel linearisation: at or below 0.04045 the curve is linear, above it a 2.4 power.
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const QColor& c) {
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // Relative luminance runs from 0 (black) to 1 (white).
    const double x = luminance(a), y = luminance(b);
    // The ratio runs from 1 to 21. For example, black on white gives (1 + 0.05) / (0 + 0.05) = 21,
    // and a colour on itself gives 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A 100 by 100 sweep with a square window. Every other field keeps its default, so two Sweeps
// differ only in window and Xcrit unless a test changes more.
SimulationParameters Sweep(int window, double xcrit) {
    SimulationParameters p;
    p.m_Nx = p.m_Ny = 100;
    p.m_Dx = p.m_Dy = window;
    p.m_Xcrit = xcrit;
    return p;
}

// Matches the menu entry by the pane's title text, as asserted in
// hiddenAtFirstStartAndKeptAcrossRestart. Returns null when no entry carries that text.
QAction* PaneListItem(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("結果")) return action;
    }
    return nullptr;
}

}  // namespace

class ResultsPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each slot and each data row, so no state carries over between
    // rows.
    void init() { m_Session = std::make_unique<FrameSession>(); }
    void cleanup() { m_Session.reset(); }

    void pointsAreTheDoublesOfTheDataFile();
    void labelsNameTheParametersThatDiffer_data();
    void labelsNameTheParametersThatDiffer();
    void hiddenAtFirstStartAndKeptAcrossRestart();
    void exportsParse();
    void csvSaysEachSetsMode();
    void failedExportKeepsTheEarlierFile();
    void boundedNumberOfRuns();
    void readableInEveryLook();
    void legendNamesEveryRunInColour_data();
    void legendNamesEveryRunInColour();
    void marginHoldsTheWidestTick();
    void clearingAllAsksFirst();

private:
    // qobject_cast yields null if the active view is not a CRaftmereView, and the tests would then
    // dereference null.
    CRaftmereView* View() const { return qobject_cast<CRaftmereView*>(m_Session->Frame()->GetActiveView()); }
    // Read anew on each call, because a restart in a test replaces the frame and with it the pane.
    CResultsPane* Pane() const { return m_Session->Frame()->m_pResultsPane; }
    // A run requested with R, its boxes answered.
    void RunWithR();
    std::unique_ptr<FrameSession> m_Session;
};

// The answerer lives until this returns, so message boxes raised during the run are answered. A
// failing check here only leaves the helper, and the calling test goes on.
void ResultsPaneTest::RunWithR() {
    MessageBoxAnswerer answerer;
    // The key release, not the press, is what the view acts on here.
    QTest::keyRelease(View(), Qt::Key_R);
    QVERIFY(WaitUntilIdle(View()));
}

void ResultsPaneTest::pointsAreTheDoublesOfTheDataFile() {
    QVERIFY(m_Session->Start());
    Pane()->show();
    UseSmallLattice(View());
    const SimulationParameters p = View()->GetParameters();
    // Captured before the run, so the replay starts where the program's run started.
    const std::uint32_t state = ProgramRandomGenerator().State();
    RunWithR();

    const std::vector<RunResult> expected = ReplayRun(p, state, m_Session->Path(QStringLiteral("replay.txt")));
    // A sweep reports 51 compositions; plot points, result indices and data lines are all indexed
    // by this k.
    QCOMPARE(expected.size(), std::size_t{51});
    const std::vector<plot::CurvePlot> plots = Pane()->Plots();
    // Two panels: mXLo against Xc and AveMolVol against Xc, as the loop below checks.
    QCOMPARE(plots.size(), std::size_t{2});
    const QStringList lines = ReadLines(m_Session->Path(QStringLiteral("Simulation Data.txt")));
    // 54 lines are 3 leading lines and then the 51 data lines, which is why the loop reads lines[k
    // + 3].
    QCOMPARE(lines.size(), 54);
    const SessionResults::Run& run = m_Session->Frame()->m_results.Runs().back();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Both panels share the same x values, so each is checked against Xc.
        for (const plot::CurvePlot& plot : plots) QVERIFY(SameBits(plot.curves.back().x[k], expected[k].Xc));
        QVERIFY(SameBits(plots[0].curves.back().y[k], expected[k].mXLo));
        QVERIFY(SameBits(plots[1].curves.back().y[k], expected[k].AveMolVol));
        // And the data file's line is the one these values make.
        QCOMPARE(lines[static_cast<int>(k) + 3] + u'\n', QString::fromStdString(FormatDataLine(run.results[k])));
    }

    // Hovering a point shows its values; away from every point, nothing.
    const ResultsPaneLayout layout = Pane()->Layout(Pane()->PlotArea()->size());
    // The pixel of a point is taken through the same mapping the pane draws with. A hover there
    // must then land on that point, whatever size the pane has.
    const plot::PlotMapping mapping = plot::MapCurvePlot(plots[0], layout.PanelArea(0), layout.style);
    // Point 25 is where the expected hover reads Xc = 0.250. mXLo is formatted to five places with
    // the printf format the program uses.
    const QString hover = Pane()->HoverText(mapping.ToPixel(expected[25].Xc, expected[25].mXLo).toPoint());
    QVERIFY2(hover.contains(QStringLiteral("Xc = 0.250")) &&
                 hover.contains(QString::fromStdString(FormatPrintf("mXLo = %.5f", expected[25].mXLo))),
             qPrintable(hover));
    // A pixel in the pane's corner is outside every plot frame, so the hover returns an empty
    // string.
    QCOMPARE(Pane()->HoverText(QPoint(1, 1)), QString());

    // A picture adds its single point.
    View()->m_bDisplayImage = 1;
    // With a picture, only this one composition is run, so its curve has a single point at x =
    // 0.25.
    View()->m_Xchol = 0.25;
    RunWithR();
    const std::vector<plot::CurvePlot> after = Pane()->Plots();
    // The picture adds a second curve and leaves the earlier sweep's 51 points as the first one.
    QCOMPARE(after[0].curves.size(), std::size_t{2});
    QCOMPARE(after[0].curves.back().x.size(), std::size_t{1});
    QCOMPARE(after[0].curves.back().x[0], 0.25);
    QCOMPARE(after[0].curves.front().x.size(), std::size_t{51});
}

// Each row gives the runs in order and the labels they should get, with run numbers from 1.
void ResultsPaneTest::labelsNameTheParametersThatDiffer_data() {
    QTest::addColumn<std::vector<SimulationParameters>>("runs");
    QTest::addColumn<QStringList>("labels");
    SimulationParameters picture = Sweep(5, 0.35);
    picture.m_bDisplayImage = 1;
    picture.m_Xchol = 0.2;
    SimulationParameters uneven = Sweep(5, 0.35);
    uneven.m_Dy = 9;
    SimulationParameters volume = Sweep(5, 0.35);
    volume.m_VLdDPPC = 1.3;
    QTest::newRow("window and Xcrit") << std::vector{Sweep(5, 0.35), Sweep(7, 0.30)}
                                      << QStringList{"Dx = Dy = 5, Xcrit = 0.35", "Dx = Dy = 7, Xcrit = 0.30"};
    // When all parameters are equal there is nothing to name, and the run number alone is used.
    QTest::newRow("nothing differs") << std::vector{Sweep(5, 0.35), Sweep(5, 0.35)} << QStringList{"run 1", "run 2"};
    // Equal labels get their run number in brackets; the unique label in the middle is left as it
    // is.
    QTest::newRow("a repeat among others") << std::vector{Sweep(5, 0.35), Sweep(6, 0.35), Sweep(5, 0.35)}
                                           << QStringList{"Dx = Dy = 5 (run 1)", "Dx = Dy = 6", "Dx = Dy = 5 (run 3)"};
    // When the two window sides differ, they are named apart instead of as "Dx = Dy".
    QTest::newRow("unequal window") << std::vector{uneven, Sweep(6, 0.35)} << QStringList{"Dx = 5, Dy = 9", "Dx = Dy = 6"};
    // A picture is named as such, and the sweep, left with nothing distinct to show, falls back to
    // its number.
    QTest::newRow("a picture among sweeps") << std::vector{Sweep(5, 0.35), picture} << QStringList{"run 1", "picture"};
    // The default volume is expected to print with three places and the changed one with two.
    QTest::newRow("a volume") << std::vector{Sweep(5, 0.35), volume} << QStringList{"VLdDPPC = 1.223", "VLdDPPC = 1.30"};
}

void ResultsPaneTest::labelsNameTheParametersThatDiffer() {
    QFETCH(std::vector<SimulationParameters>, runs);
    QFETCH(QStringList, labels);
    std::vector<LabelledRun> labelled;
    // Numbers are 1-based, matching the "run N" text in the expected labels.
    for (std::size_t i = 0; i < runs.size(); ++i) labelled.push_back({static_cast<int>(i) + 1, runs[i]});
    QStringList got;
    for (const std::string& label : RunLabels(labelled)) got << QString::fromStdString(label);
    QCOMPARE(got, labels);

    // The pane's own curves carry the same labels.
    QVERIFY(m_Session->Start());
    SessionResults& results = m_Session->Frame()->m_results;
    for (const SimulationParameters& p : runs) {
        // Each Begin, Add, Finish makes one run. A single empty result is enough, since only the
        // labels are compared.
        results.Begin(p);
        results.Add(RunResult{});
        results.Finish();
    }
    QStringList shown;
    const std::vector<plot::CurvePlot> plots = Pane()->Plots();
    // Curves come in run order, so they line up with the expected list.
    for (const plot::PlotCurve& curve : plots[0].curves) shown << curve.label;
    QCOMPARE(shown, labels);
}

void ResultsPaneTest::hiddenAtFirstStartAndKeptAcrossRestart() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    QVERIFY(Pane() != nullptr);
    QVERIFY(!Pane()->isVisible());
    QCOMPARE(Pane()->windowTitle(), QStringLiteral("結果"));
    // The pane is found by its command id, and this shows it is the same object.
    QCOMPARE(frame->FindDockablePane(ID_VIEW_RESULTS_PANE), Pane());

    // The list of bars shows it unchecked; choosing it shows the pane, and then it is checked.
    std::unique_ptr<QMenu> list(frame->createPopupMenu());
    QAction* item = PaneListItem(list.get());
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable() && !item->isChecked());
    item->trigger();
    QVERIFY(Pane()->isVisible());
    list.reset(frame->createPopupMenu());
    QVERIFY(PaneListItem(list.get()) != nullptr);
    QVERIFY(PaneListItem(list.get())->isChecked());
    list.reset();  // the frame's child, gone with the frame
    // Its id is the command that shows and hides it, like a bar's.
    frame->Router().Execute(ID_VIEW_RESULTS_PANE);
    QVERIFY(!Pane()->isVisible());
    frame->Router().Execute(ID_VIEW_RESULTS_PANE);
    QVERIFY(Pane()->isVisible());

    // Docked on the left: kept across a restart; hidden: kept too; floating: kept.
    frame->addDockWidget(Qt::LeftDockWidgetArea, Pane());
    // Waits long enough for the timed save to write the dock position before Stop.
    QTest::qWait(kWorkspaceSaved / 4);
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    QVERIFY(Pane() != nullptr);
    // Docked and visible survives a normal Stop and Start.
    QVERIFY(Pane()->isVisible());
    QCOMPARE(m_Session->Frame()->dockWidgetArea(Pane()), Qt::LeftDockWidgetArea);

    Pane()->hide();
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    // The hidden state is kept as well.
    QVERIFY(!Pane()->isVisible());

    Pane()->show();
    Pane()->setFloating(true);
    Pane()->move(m_Session->Frame()->geometry().center());
    // Kept without closing: written a moment after the change.
    QTest::qWait(kWorkspaceSaved / 4);
    // Abandon ends the session without the normal close. A floating pane survives only because the
    // timed save already wrote it during the wait.
    m_Session->Abandon();
    QVERIFY(m_Session->Start());
    QVERIFY(Pane()->isVisible());
    QVERIFY(Pane()->isFloating());
}

void ResultsPaneTest::exportsParse() {
    QVERIFY(m_Session->Start());
    Pane()->show();
    UseSmallLattice(View());
    RunWithR();
    // The second run differs in window and Xcrit, so both runs get labels naming them, which the
    // SVG check relies on.
    View()->m_Dx = View()->m_Dy = 7;
    View()->m_Xcrit = 0.3;
    RunWithR();

    const QString png = m_Session->Path(QStringLiteral("results.png"));
    const QString svg = m_Session->Path(QStringLiteral("results.svg"));
    const QString csv = m_Session->Path(QStringLiteral("runs.csv"));
    QVERIFY(Pane()->ExportPng(png));
    QVERIFY(Pane()->ExportSvg(svg));
    QVERIFY(Pane()->SaveCsv(csv));

    const QImage image(png);
    // The PNG has the fixed export size, whatever size the pane has on screen.
    QCOMPARE(image.size(), QSize(CResultsPane::kExportWidth, CResultsPane::kExportHeight));

    // A missing tool fails the test instead of skipping it, so the SVG check cannot pass unseen.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) QFAIL("xmllint is not installed");
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svg});
    // --noout only parses; a malformed document gives a nonzero exit and messages on stderr.
    QVERIFY(xmllint.waitForFinished(60000));
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
    QVERIFY(ReadAll(svg).contains("Dx = Dy = 7, Xcrit = 0.30"));

    // pandas reads the table; the columns are those of a scan's runs.csv, the values exact.
    const RunResult last = m_Session->Frame()->m_results.Runs().back().results[30];
    QProcess python;
    // round_trip parsing makes pandas read each value exactly, and repr prints the shortest text
    // that parses back to the same double.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, pandas\n"
                                 "t = pandas.read_csv(sys.argv[1], float_precision=\"round_trip\")\n"
                                 "print(','.join(t.columns))\n"
                                 "print(len(t), t.set.max(), t.replicate.max())\n"
                                 "print(repr(float(t[(t.set == 2)].mXLo.iloc[30])))\n"),
                  csv});
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    QCOMPARE(out[0], QStringLiteral("set,replicate,nx,ny,dx,dy,xcrit,xchol,vld_dppc,vlo_dppc,vld_chol,vlo_chol,"
                                    "Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol,mode"));
    // 102 rows are 2 runs of 51 points. The runs differ in parameters, so there are two sets, each
    // with one replicate.
    QCOMPARE(out[1], QStringLiteral("102 2 1"));
    // The printed text has to read back as the very double the run produced.
    QVERIFY(SameBits(out[2].toDouble(), last.mXLo));
}

void ResultsPaneTest::csvSaysEachSetsMode() {
    // A sweep and a picture whose parameters are otherwise the same are two sets; the last
    // column says which is which, and the columns before it are a scan's.
    SessionResults results;
    SimulationParameters picture = Sweep(5, 0.35);
    picture.m_bDisplayImage = 1;
    // Ten fields in aggregate order; Xc is first (0.25) and AveMolVol is last (1.25).
    const RunResult one{0.25, 1, 2, 3, 4, 5, 6, 7, 0.5, 1.25};
    for (const SimulationParameters& p : {Sweep(5, 0.35), picture, Sweep(5, 0.35)}) {
        results.Begin(p);
        results.Add(one);
        results.Finish();
    }
    // SkipEmptyParts drops the empty piece after the final newline, leaving the header and one
    // line per run.
    const QStringList lines = QString::fromStdString(results.RunsCsv()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].endsWith(QStringLiteral(",AveMolVol,mode")), qPrintable(lines[0]));
    // Set by set: the sweep's two runs as its replicates 1 and 2, then the picture.
    const QStringList expectedModes{"sweep", "sweep", "picture"};
    // The picture is set 2 even though it ran second. Its mode keeps it apart from the sweeps, and
    // the two equal sweeps share set 1.
    const QStringList expectedSets{"1", "1", "2"};
    for (int row = 1; row <= 3; ++row) {
        const QStringList fields = lines[row].split(u',');
        // Every row has as many fields as the header, so no value holds a comma.
        QCOMPARE(fields.size(), lines[0].count(u',') + 1);
        QCOMPARE(fields.front(), expectedSets[row - 1]);
        QCOMPARE(fields.back(), expectedModes[row - 1]);
        QCOMPARE(fields[fields.size() - 2], QStringLiteral("1.25"));  // AveMolVol, as before
    }
    // The second field of the second row is the replicate: the third run is set 1's second
    // replicate.
    QCOMPARE(lines[2].section(u',', 1, 1), QStringLiteral("2"));
}

void ResultsPaneTest::failedExportKeepsTheEarlierFile() {
    QVERIFY(m_Session->Start());
    Pane()->show();
    UseSmallLattice(View());
    RunWithR();
    const QString png = m_Session->Path(QStringLiteral("results.png"));
    // Known contents that the failed export must leave untouched.
    QVERIFY(WriteAll(png, "earlier picture"));
    {
        // The write fails as on a full disk.
        FileSizeLimit limit(1000);
        MessageBoxAnswerer answerer;
        QVERIFY(!Pane()->ExportPng(png));
        // Exactly one box is shown for the failure.
        QCOMPARE(answerer.Seen().size(), std::size_t{1});
        // In the pane's language: what, where and why.
        QCOMPARE(answerer.Seen()[0].text, QStringLiteral("PNG ファイル \"%1\" を保存できませんでした。\n"
                                                         "ファイルが大きすぎます。\n以前のファイルはそのまま残っています。")
                                              .arg(png));
        QCOMPARE(answerer.Seen()[0].title, QStringLiteral("Raftmere"));
    }
    QCOMPARE(ReadAll(png), QByteArray("earlier picture"));
    // Hidden files count too: no leftover whose name contains "partial" may stay in the folder.
    QCOMPARE(QDir(m_Session->Path(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("partial")),
             QStringList());

    // A folder that does not exist: the box names the path.
    MessageBoxAnswerer answerer;
    // The folder is never created, so the write has to fail before any file exists.
    const QString missing = m_Session->Path(QStringLiteral("missing/results.svg"));
    QVERIFY(!Pane()->ExportSvg(missing));
    QCOMPARE(answerer.Seen().size(), std::size_t{1});
    QCOMPARE(answerer.Seen()[0].text, QStringLiteral("SVG ファイル \"%1\" を保存できませんでした。\n"
                                                     "保存先のフォルダーが見つかりません。\n以前のファイルはそのまま残っています。")
                                          .arg(missing));
}

void ResultsPaneTest::boundedNumberOfRuns() {
    QVERIFY(m_Session->Start());
    SessionResults& results = m_Session->Frame()->m_results;
    // Fifty more runs than are kept, so the oldest fifty must be dropped.
    constexpr int kRuns = static_cast<int>(SessionResults::kMaxRuns) + 50;
    for (int n = 1; n <= kRuns; ++n) {
        // Windows from 3 to 17 (3 + n % 15), so neighbouring runs have different labels.
        results.Begin(Sweep(3 + n % 15, 0.35));
        for (int k = 0; k <= 50; ++k) results.Add(RunResult{k * 0.01, 0, 0, 0, 0, 0, 0, 0, n * 0.1, 1.2});
        results.Finish();
    }
    QCOMPARE(results.Runs().size(), SessionResults::kMaxRuns);
    // Runs keep their numbers from 1 in Begin order. With 50 dropped, the oldest kept is kRuns -
    // kMaxRuns + 1, which is 51.
    QCOMPARE(results.Runs().front().number, kRuns - static_cast<int>(SessionResults::kMaxRuns) + 1);
    const plot::CurvePlot plot = Pane()->Plots()[0];
    std::size_t coloured = 0;
    for (const plot::PlotCurve& curve : plot.curves) coloured += !curve.faded;
    // Only a fixed number of runs is in colour; all the older ones are faded.
    QCOMPARE(coloured, CResultsPane::kLabelledRuns);
    // The newest is drawn last and strongest.
    QVERIFY(!plot.curves.back().faded);
    // No curve is drawn heavier than the newest.
    for (const plot::PlotCurve& curve : plot.curves) QVERIFY(curve.weight <= plot.curves.back().weight);

    // Removing and clearing.
    const int newest = results.Runs().back().number;
    QVERIFY(results.Remove(newest));
    // A second removal of the same number finds nothing and returns false.
    QVERIFY(!results.Remove(newest));
    QCOMPARE(results.Runs().size(), SessionResults::kMaxRuns - 1);
    results.Clear();
    QVERIFY(results.Runs().empty());
    // The pane follows Clear at once and shows no curves.
    QCOMPARE(Pane()->Plots()[0].curves.size(), std::size_t{0});
}

void ResultsPaneTest::readableInEveryLook() {
    const std::vector<std::function<std::unique_ptr<CMFCVisualManager>()>> looks{
        [] { return std::make_unique<CMFCVisualManager>(); },
        [] { return std::make_unique<CMFCVisualManagerOfficeXP>(); },
        [] { return std::make_unique<CMFCVisualManagerWindows>(); },
        [] { return std::make_unique<CMFCVisualManagerOffice2003>(); },
        [] { return std::make_unique<CMFCVisualManagerVS2005>(); },
        [] { return std::make_unique<CMFCVisualManagerVS2008>(); },
        [] {
            // The Office 2007 style is set before construction, so each factory sets its own style
            // just before making the manager.
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
            return std::make_unique<CMFCVisualManagerOffice2007>();
        },
        [] {
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
            return std::make_unique<CMFCVisualManagerOffice2007>();
        },
        [] {
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
            return std::make_unique<CMFCVisualManagerOffice2007>();
        },
        [] {
            CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Aqua);
            return std::make_unique<CMFCVisualManagerOffice2007>();
        },
    };
    QStringList unreadable;
    for (std::size_t look = 0; look < looks.size(); ++look) {
        // Each look is made fresh and used only for its colours, and the manager is destroyed at
        // the end of the statement.
        const plot::PlotStyle style = ResultsPlotStyle(looks[look]()->Colours(), QFont());
        // 4.5:1 for text and 3:1 for curves against the background. Every failure is gathered so
        // that one run reports all of them.
        if (Contrast(style.text, style.background) < 4.5) unreadable << QStringLiteral("look %1: text").arg(look);
        for (std::size_t i = 0; i < style.curveColours.size(); ++i) {
            if (Contrast(style.curveColours[i], style.background) < 3.0) {
                unreadable << QStringLiteral("look %1: curve %2").arg(look).arg(i);
            }
        }
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'\n')));

    // The pane draws in the look in force: switched to black, its background is dark.
    QVERIFY(m_Session->Start());
    m_Session->Frame()->OnApplicationLook(ID_VIEW_APPLOOK_OFF_2007_BLACK);
    // QColor lightness runs from 0 to 255, so under 100 is a dark background and over 150 a light
    // one.
    QVERIFY(Pane()->Style().background.lightness() < 100);
    m_Session->Frame()->OnApplicationLook(ID_VIEW_APPLOOK_VS_2008);
    QVERIFY(Pane()->Style().background.lightness() > 150);
}

void ResultsPaneTest::legendNamesEveryRunInColour_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("runs");
    // Nine rows: three widths times three run counts, from a narrow pane to a wide one.
    for (int width : {300, 480, 900}) {
        for (int runs : {2, 10, 12}) {
            QTest::addRow("%d px, %d runs", width, runs) << width << runs;
        }
    }
}

void ResultsPaneTest::legendNamesEveryRunInColour() {
    QFETCH(int, width);
    QFETCH(int, runs);
    QVERIFY(m_Session->Start());
    SessionResults& results = m_Session->Frame()->m_results;
    // A first run that differs in four parameters, then repeats of one set: long labels that
    // differ only at their ends ("..., VLoDPPC = 1.30 (run 7)"). Run 13 is removed, so that
    // two runs in colour have numbers ten apart.
    SimulationParameters first = Sweep(6, 0.30);
    first.m_VLdDPPC = 1.4;
    first.m_VLoDPPC = 1.3;
    // For twelve runs, sixteen are made and four removed, so the numbers left are 1, 5 to 12 and
    // 14 to 16.
    const int made = runs == 12 ? runs + 4 : runs;
    for (int n = 1; n <= made; ++n) {
        results.Begin(n == 1 ? first : Sweep(5, 0.35));
        // Each run has its own mXLo values and its own volume, so no two curves coincide.
        for (int k = 0; k <= 50; ++k) results.Add(RunResult{k * 0.01, 0, 0, 0, 0, 0, 0, 0, n + k * 0.5, 1.2 + n * 0.01});
        results.Finish();
    }
    if (runs == 12) {
        for (int number : {2, 3, 4, 13}) QVERIFY(results.Remove(number));
    }
    // The removals must all have succeeded and left exactly the number asked for.
    QCOMPARE(results.Runs().size(), std::size_t(runs));

    const QSize size(width, 600);
    const ResultsPaneLayout layout = Pane()->Layout(size);
    // The same size as the layout, so the pixels read below are where the layout put each entry.
    const QImage shot = Pane()->Render(size);
    const plot::CurvePlot plot = Pane()->Plots()[0];
    const QFontMetricsF metrics(plot::PlotFont(layout.style));
    const QRectF pane(QPointF(0, 0), QSizeF(size));
    std::vector<QRectF> frames;
    for (std::size_t p = 0; p < 2; ++p) frames.push_back(plot::MapCurvePlot(plot, layout.PanelArea(p), layout.style).frame);

    // No entry is dropped for lack of room at any of the widths.
    QCOMPARE(layout.legend.hidden, std::size_t{0});
    std::size_t coloured = 0;
    for (const plot::PlotCurve& curve : plot.curves) coloured += curve.faded ? 0 : 1;
    // The legend lists exactly the runs in colour, never the faded ones.
    QCOMPARE(coloured, std::min<std::size_t>(runs, CResultsPane::kLabelledRuns));
    QCOMPARE(layout.legend.entries.size(), coloured);
    QSet<QString> labels;
    QSet<QRgb> colours;
    for (const plot::LegendEntry& entry : layout.legend.entries) {
        const plot::PlotCurve& curve = plot.curves[entry.curve];
        QVERIFY(!curve.faded);
        // The whole label, each line within its room: in the entry, or shared by the entries
        // under a heading ("Dx = Dy = 5, ...") and the entry's own part ("run 7").
        QString shown = entry.lines.join(QString());
        std::vector<QRectF> texts{entry.text};
        if (entry.heading >= 0) {
            const plot::LegendHeading& heading = layout.legend.headings.at(static_cast<std::size_t>(entry.heading));
            QVERIFY(heading.text.bottom() <= entry.text.top());
            // Each heading line must fit its width in the plot font.
            for (const QString& line : heading.lines) QVERIFY2(metrics.horizontalAdvance(line) <= heading.text.width(), qPrintable(line));
            // Spaces are removed because lines may break at spaces. The heading, then the entry's
            // part in brackets, must give back the whole label.
            QCOMPARE(heading.lines.join(QString()).remove(u' ') + u'(' + shown.remove(u' ') + u')', QString(curve.label).remove(u' '));
            texts.push_back(heading.text);
        } else {
            QCOMPARE(shown.remove(u' '), QString(curve.label).remove(u' '));
        }
        for (const QString& line : entry.lines) QVERIFY2(metrics.horizontalAdvance(line) <= entry.text.width(), qPrintable(line));
        QVERIFY2(pane.contains(entry.sample), qPrintable(curve.label));
        for (const QRectF& text : texts) {
            QVERIFY2(pane.contains(text), qPrintable(curve.label));
            // No legend text may cross either panel's frame.
            for (const QRectF& frame : frames) QVERIFY2(!frame.intersects(text), qPrintable(curve.label));
        }
        for (const plot::LegendEntry& other : layout.legend.entries) {
            // Entries are compared by address so that an entry is not tested against itself.
            if (&other != &entry) QVERIFY(!other.text.intersects(entry.text));
        }
        // The stroke is drawn in the curve's own colour, and no other run in colour has it.
        const QColor colour = plot::CurveColour(layout.style, static_cast<std::size_t>(curve.colour));
        QCOMPARE(entry.colour, colour);
        const QColor stroke = shot.pixelColor(entry.sample.center().toPoint());
        // The stroke must be within 30 of the curve colour, summed over the three channels, which
        // allows for antialiasing.
        QVERIFY2(std::abs(stroke.red() - colour.red()) + std::abs(stroke.green() - colour.green()) +
                         std::abs(stroke.blue() - colour.blue()) <= 30,
                 qPrintable(curve.label + u' ' + stroke.name() + u' ' + colour.name()));
        labels.insert(curve.label);
        colours.insert(colour.rgb());
    }
    // Sets of labels and colours: if two entries share either, the counts fall short.
    QCOMPARE(std::size_t(labels.size()), coloured);
    QCOMPARE(std::size_t(colours.size()), coloured);
}

void ResultsPaneTest::marginHoldsTheWidestTick() {
    QVERIFY(m_Session->Start());
    SessionResults& results = m_Session->Frame()->m_results;
    SimulationParameters huge = Sweep(5, 0.35);
    // A huge volume gives tick labels of eight digits or more on the volume axis.
    huge.m_VLdDPPC = 12345678;
    results.Begin(huge);
    for (int k = 0; k <= 50; ++k) results.Add(RunResult{k * 0.01, 0, 0, 0, 0, 0, 0, 0, 1.0, 12345678.0 * (1.0 - k * 0.01)});
    results.Finish();
    for (int width : {300, 480, 900}) {
        const ResultsPaneLayout layout = Pane()->Layout(QSize(width, 600));
        const plot::CurvePlot volume = Pane()->Plots()[1];
        const QRectF area = layout.PanelArea(1);
        const plot::PlotMapping mapping = plot::MapCurvePlot(volume, area, layout.style);
        // Every tick label of the y axis fits between the axis title's line and the frame.
        const QFontMetricsF metrics(plot::PlotFont(layout.style));
        // Ticks run from the first multiple of the step at or above yLow up to yHigh. The small
        // allowance keeps the last tick despite rounding in the sum.
        const double step = plot::TickStep(mapping.yLow, mapping.yHigh);
        double widest = 0;
        for (double t = std::ceil(mapping.yLow / step) * step; t <= mapping.yHigh + step * 1e-9; t += step) {
            widest = std::max(widest, metrics.horizontalAdvance(plot::TickText(t, step)));
        }
        // Shows the ticks really reach eight digits, so the margin check below is meaningful.
        QVERIFY(widest >= metrics.horizontalAdvance(QStringLiteral("10000000")));
        // One font line plus 5 px for the axis title. The margin must hold that, the widest tick
        // and 4 px more.
        const double titleLine = layout.style.fontPixelSize + 5;
        QVERIFY2(mapping.frame.left() - area.left() >= titleLine + widest + 4,
                 qPrintable(QStringLiteral("%1 px: margin %2, widest tick %3").arg(width).arg(mapping.frame.left() - area.left()).arg(widest)));
        // Even at 300 px, the margin leaves more than 100 px for the plot.
        QVERIFY(mapping.frame.width() > 100);
    }
}

void ResultsPaneTest::clearingAllAsksFirst() {
    QVERIFY(m_Session->Start());
    SessionResults& results = m_Session->Frame()->m_results;
    for (int window : {5, 6}) {
        results.Begin(Sweep(window, 0.35));
        results.Add(RunResult{});
        results.Finish();
    }
    {
        MessageBoxAnswerer answerer;
        // Answering No must leave both runs in place, and ClearAll then returns false.
        answerer.AnswerQuestionsWith(QMessageBox::No);
        QVERIFY(!Pane()->ClearAll());
        QCOMPARE(answerer.Seen().size(), std::size_t{1});
        // The question names the number of curves, 2 here.
        QVERIFY2(answerer.Seen()[0].text.contains(QStringLiteral("2 本の曲線をすべて消去しますか")),
                 qPrintable(answerer.Seen()[0].text));
        QCOMPARE(answerer.Seen()[0].title, QStringLiteral("Raftmere"));
    }
    QCOMPARE(results.Runs().size(), std::size_t{2});
    MessageBoxAnswerer answerer;
    answerer.AnswerQuestionsWith(QMessageBox::Yes);
    QVERIFY(Pane()->ClearAll());
    QVERIFY(results.Runs().empty());
    // Nothing left: nothing to ask.
    QVERIFY(!Pane()->ClearAll());
    QCOMPARE(answerer.Seen().size(), std::size_t{1});
}

// Creates the application that the frames need and runs every slot. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ResultsPaneTest)
#include "ResultsPaneTest.moc"
