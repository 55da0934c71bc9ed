// The default sweep as the user meets it, the desktop program against the command line, in one
// run:  build/bin/desktop_run_benchmark   (on the offscreen platform unless a display is chosen)
//   DesktopSweep     the real program's view: from releasing R to the closing box on screen;
//                    /1 with the results pane shown, drawing each run's curve as it grows
//   CommandLineSweep raftmere-sim started in a fresh process, to its exit
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"
#include "app/results/CResultsPane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Notes when a message box comes on screen, and answers it.
class ClosingBoxWatch : public QObject {
    Q_OBJECT

public:
    ClosingBoxWatch() { qApp->installEventFilter(this); }
    ~ClosingBoxWatch() override { qApp->removeEventFilter(this); }
    bool Shown() const { return m_Shown; }
    void Reset() { m_Shown = false; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(object)) {
                m_Shown = true;
                QTimer::singleShot(0, box, &QMessageBox::accept);
            }
        }
        return false;
    }

private:
    bool m_Shown = false;
};

void DesktopSweep(benchmark::State& state) {
    QTemporaryDir workDir;
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    // The program's settings go to the scratch folder, not to the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(workDir.path()));
    if (!theApp.InitInstance()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto* frame = qobject_cast<CMainFrame*>(theApp.GetMainWnd());
    auto* view = qobject_cast<CRaftmereView*>(frame->GetActiveView());
    frame->m_pResultsPane->setVisible(state.range(0) != 0);
    (void)QTest::qWaitForWindowExposed(frame);
    ClosingBoxWatch watch;
    for (auto _ : state) {
        watch.Reset();
        QElapsedTimer clock;
        clock.start();
        QTest::keyRelease(view, Qt::Key_R);
        while (!watch.Shown()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        // The box is answered; let the run close its file before the next one.
        while (view->m_bRunRequested != 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    theApp.ExitInstance();
    QDir::setCurrent(previousDir);
}

void CommandLineSweep(benchmark::State& state) {
    QTemporaryDir workDir;
    for (auto _ : state) {
        QProcess tool;
        tool.setWorkingDirectory(workDir.path());
        tool.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        tool.start(QStringLiteral(RAFTMERE_SIM_PATH), QStringList());
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0) {
            state.SkipWithError("raftmere-sim failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
}

}  // namespace

BENCHMARK(DesktopSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(CommandLineSweep)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Repetitions of the two interleaved, so that the load of a shared machine falls on both
    // alike; options given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=10";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions, interleaving, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "DesktopRunBenchmark.moc"
