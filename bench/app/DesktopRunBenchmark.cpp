// The default sweep as the user meets it, the desktop program against the command line, in one
// run:  build/bin/desktop_run_benchmark   (on the offscreen platform unless a display is chosen)
//   DesktopSweep     the real program's view: from releasing R to the closing box on screen;
//                    /1 with the results pane shown, drawing each run's curve as it grows
//   DesktopSweepOnX  on an X display only (QT_QPA_PLATFORM=xcb, e.g. under xvfb-run): the key
//                    press and release of R sent through the X server to the main window, to the
//                    closing box's window mapped (its MapNotify), all seen by this one X client.
//                    With RAFTMERE_TRACE_BOX=1 it prints, for each run, the times from the key
//                    press of the view's paints, the box's show, map and first paint.
//   CommandLineSweep raftmere-sim started in a fresh process, to its exit
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"
#include "app/results/CResultsPane.h"

#include <QAbstractNativeEventFilter>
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

#include <cstdio>
#include <vector>

#ifdef RAFTMERE_BENCH_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#endif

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

// The real program started in a scratch folder, with its settings there too, not in the user's
// own; ended and the folder left when the benchmark is done.
class ProgramInScratchFolder {
public:
    ProgramInScratchFolder() : m_PreviousDir(QDir::currentPath()) {
        QDir::setCurrent(m_WorkDir.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_WorkDir.path()));
        m_bStarted = theApp.InitInstance();
        if (m_bStarted) {
            m_Frame = qobject_cast<CMainFrame*>(theApp.GetMainWnd());
            m_View = qobject_cast<CRaftmereView*>(m_Frame->GetActiveView());
            (void)QTest::qWaitForWindowExposed(m_Frame);
        }
    }
    ~ProgramInScratchFolder() {
        if (m_bStarted) theApp.ExitInstance();
        QDir::setCurrent(m_PreviousDir);
    }
    ProgramInScratchFolder(const ProgramInScratchFolder&) = delete;
    ProgramInScratchFolder& operator=(const ProgramInScratchFolder&) = delete;

    bool Started() const { return m_bStarted; }
    CMainFrame* Frame() const { return m_Frame; }
    CRaftmereView* View() const { return m_View; }

private:
    QTemporaryDir m_WorkDir;
    QString m_PreviousDir;
    bool m_bStarted = false;
    CMainFrame* m_Frame = nullptr;
    CRaftmereView* m_View = nullptr;
};

void DesktopSweep(benchmark::State& state) {
    ProgramInScratchFolder program;
    if (!program.Started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    CMainFrame* frame = program.Frame();
    CRaftmereView* view = program.View();
    frame->m_pResultsPane->setVisible(state.range(0) != 0);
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
}

#ifdef RAFTMERE_BENCH_X11
// Sees the X events of this client: notes when a message box's window is mapped, and with a
// trace, when the view paints and the box shows, maps and paints, in ms from the key press.
class BoxMapWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit BoxMapWatch(QWidget* view, bool trace) : m_View(view), m_Trace(trace) {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~BoxMapWatch() override {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    void Start() {
        m_Mapped = false;
        m_Clock.start();
    }
    bool Mapped() const { return m_Mapped; }
    qint64 Nanoseconds() const { return m_MappedAt; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        if (map->event != map->window) return false;  // seen once, on the window itself
        if (auto* box = qobject_cast<QMessageBox*>(QWidget::find(map->window))) {
            if (!m_Mapped) m_MappedAt = m_Clock.nsecsElapsed();
            m_Mapped = true;
            Note("box mapped");
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_Trace || !m_Clock.isValid()) return false;
        if (object == m_View && event->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            Note(QStringLiteral("view paint %1x%2 at y %3").arg(r.width()).arg(r.height()).arg(r.y()).toUtf8().constData());
        } else if (qobject_cast<QMessageBox*>(object) != nullptr) {
            if (event->type() == QEvent::Show) Note("box shown");
            if (event->type() == QEvent::Paint) Note("box paint");
        }
        return false;
    }

private:
    void Note(const char* what) const {
        if (m_Trace) std::fprintf(stderr, "trace %9.3f ms  %s\n", static_cast<double>(m_Clock.nsecsElapsed()) * 1e-6, what);
    }

    QWidget* m_View;
    bool m_Trace;
    QElapsedTimer m_Clock;
    bool m_Mapped = false;
    qint64 m_MappedAt = 0;
};

// Sends a key press or release of `keysym` to the window through the X server.
void SendKey(Display* display, unsigned long window, KeySym keysym, bool press) {
    XKeyEvent key{};
    key.type = press ? KeyPress : KeyRelease;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, keysym);
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
}

void DesktopSweepOnX(benchmark::State& state) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        state.SkipWithError("not on an X display (QT_QPA_PLATFORM=xcb)");
        return;
    }
    Display* display = x11->display();
    ProgramInScratchFolder program;
    if (!program.Started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    CMainFrame* frame = program.Frame();
    CRaftmereView* view = program.View();
    frame->activateWindow();
    view->setFocus();
    QTest::qWait(200);  // the first paints of the window are over before the clock starts
    BoxMapWatch watch(view, qEnvironmentVariableIsSet("RAFTMERE_TRACE_BOX"));
    for (auto _ : state) {
        watch.Start();
        SendKey(display, frame->winId(), XK_r, true);
        SendKey(display, frame->winId(), XK_r, false);
        XFlush(display);
        while (!watch.Mapped()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(watch.Nanoseconds()) * 1e-9);
        while (view->m_bRunRequested != 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QTest::qWait(50);  // the box gone, the window repainted, before the next press
    }
}
#endif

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
#ifdef RAFTMERE_BENCH_X11
BENCHMARK(DesktopSweepOnX)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif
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
