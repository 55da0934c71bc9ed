/*
 * Helpers for GUI tests that drive the real application object `theApp` and its main window.
 * ProgramUnderTest switches into a fresh temporary directory and points the per-user settings
 * there before it starts the program. Its destructor ends the program and then returns to the
 * previous directory. WhenModalIsUp and MessageBoxAnswerer poll every 10 ms from the event loop,
 * so they act on a modal window while the test's own call is blocked inside that window's loop.
 * The remaining functions read files, test file locks, shrink the view's lattice and wait for a
 * run to finish.
 */
#include "tests/gui/view/ViewTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QSettings>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProgramUnderTest::ProgramUnderTest(QStringList arguments) : m_PreviousDir(QDir::currentPath()) {
    // If the temporary directory is unusable, construction stops here with m_bStarted false. Ok()
    // then reports the failure and the program never starts in the caller's directory.
    if (!m_WorkDir.isValid() || !QDir::setCurrent(m_WorkDir.path())) return;
    // The per-user settings of this run only.
    RedirectSettings(m_WorkDir.filePath(QStringLiteral("settings")));
    // Settings are redirected before Start, so InitInstance reads only this run's store.
    m_bStarted = Start(std::move(arguments));
}

bool ProgramUnderTest::Start(QStringList arguments) {
    // The program name goes first, in the argv[0] slot, ahead of the caller's arguments.
    theApp.SetArguments(QStringList{QStringLiteral("raftmere")} + arguments);
    if (!theApp.InitInstance()) return false;
    // If no main window exists, no window setup is done, but the start still counts as successful.
    if (Frame()) {
        Frame()->move(0, 0);
        // A fixed place and size keep pixel positions the same between runs; the wait's result is
        // ignored.
        Frame()->resize(700, 500);
        (void)QTest::qWaitForWindowExposed(Frame());
    }
    return true;
}

bool ProgramUnderTest::Restart(QStringList arguments) {
    // The directory and settings path stay unchanged, so the second start reads what the first one
    // wrote.
    theApp.ExitInstance();
    m_bStarted = Start(std::move(arguments));
    return m_bStarted;
}

WhenModalIsUp::WhenModalIsUp(std::function<bool(QWidget*)> act) : m_Act(std::move(act)) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once act returns true the callback does nothing more; a false result is retried on the
        // next tick.
        if (m_bDone || !modal || !modal->isVisible()) return;
        if (m_Act(modal)) m_bDone = true;
    });
    m_Timer.start(10);
}

ProgramUnderTest::~ProgramUnderTest() {
    theApp.ExitInstance();
    // The directory is restored only after ExitInstance, so the program finishes in its own
    // working directory.
    QDir::setCurrent(m_PreviousDir);
}

void RedirectSettings(const QString& directory) {
    // The program's store lives in the user's configuration folder; the tests' own QSettings
    // read the same file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(directory));
    // Both native and INI stores point at the same directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory);
}

CMainFrame* ProgramUnderTest::Frame() const { return qobject_cast<CMainFrame*>(theApp.GetMainWnd()); }

CRaftmereView* ProgramUnderTest::View() const {
    return Frame() ? qobject_cast<CRaftmereView*>(Frame()->GetActiveView()) : nullptr;
}

QString ProgramUnderTest::DataFilePath() const { return m_WorkDir.filePath(QStringLiteral("Simulation Data.txt")); }

MessageBoxAnswerer::MessageBoxAnswerer(std::function<void(const SeenMessageBox&)> onShown)
    : m_OnShown(std::move(onShown)) {
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
    m_Timer.start(10);
}

void MessageBoxAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The "answered" property stops a box that is still visible on the next tick from being
    // recorded or clicked twice.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    m_Seen.push_back({box->windowTitle(), box->text(), box->icon()});
    if (m_OnShown) m_OnShown(m_Seen.back());
    // OK is preferred; otherwise m_QuestionAnswer (No by default) is clicked. If neither button
    // exists, nothing is clicked.
    QAbstractButton* answer = box->button(QMessageBox::Ok);
    if (!answer) answer = box->button(m_QuestionAnswer);
    if (answer) answer->click();
}

namespace {

// A menu that tells what it would draw for an item.
class MenuProbe : public QMenu {
    Q_OBJECT

public:
    QString Text(QAction* action) {
        QStyleOptionMenuItem option;
        // initStyleOption is protected in QMenu, which is why this subclass exists; the action
        // must already be in the menu.
        initStyleOption(&option, action);
        return option.text;
    }
};

}  // namespace

QString ShownMenuText(QAction* action) {
    MenuProbe probe;
    probe.addAction(action);
    return probe.Text(action);
}

int MessageBoxAnswerer::CountWithText(const QString& text) const {
    int count = 0;
    for (const SeenMessageBox& seen : m_Seen) count += seen.text == text ? 1 : 0;
    return count;
}

void UseSmallLattice(CRaftmereView* view) {
    view->m_Nx = 100;
    view->m_Ny = 100;
}

bool WaitUntilIdle(CRaftmereView* view, int timeoutMs) {
    // qWaitFor keeps processing events while it waits and returns false if timeoutMs runs out
    // first.
    return QTest::qWaitFor([view] { return view->m_bRunRequested == 0 && !view->IsRunActive(); }, timeoutMs);
}

bool IsLockedByRun(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    // LOCK_NB makes flock fail at once when another open description holds the lock. A lock won
    // here is released by close. A file that cannot be opened counts as unlocked.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A final line feed leaves an empty last element, which is dropped: "a\nb\n" gives {"a", "b"}.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    // The file is truncated first, and the call returns true only if every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

#include "ViewTestSupport.moc"
