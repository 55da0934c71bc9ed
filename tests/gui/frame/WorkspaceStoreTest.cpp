// The stored workspace: written while the program runs, so that a crash or a kill keeps what
// the user arranged; each write replaces the settings file whole; a series of changes is one
// write; and a settings path that holds no regular file (a FIFO, a device node) is never
// opened or replaced: the settings stay in memory and the user is told once.
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "platform/StandardIds.h"
#include "res/Resource.h"
#include "tests/gui/frame/FrameTestSupport.h"
#include "tests/gui/view/ViewTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr int kWorkspaceSaved = CFrameWndEx::kSaveStateDelayMs * 20;  // the longest wait for a write

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// The file type and inode at path, links not followed (lstat) or followed (stat).
struct FileId {
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};
FileId Lstat(const QString& path) {
    struct stat status {};
    if (::lstat(Name(path).constData(), &status) != 0) return {};
    return {status.st_mode & S_IFMT, status.st_ino};
}
FileId Stat(const QString& path) {
    struct stat status {};
    if (::stat(Name(path).constData(), &status) != 0) return {};
    return {status.st_mode & S_IFMT, status.st_ino};
}

// What the process writes on standard error while the object lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : m_Saved(::dup(STDERR_FILENO)) {
        m_File.open();
        std::fflush(stderr);
        ::dup2(m_File.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    QString Text() {
        Restore();
        m_File.seek(0);
        return QString::fromLocal8Bit(m_File.readAll());
    }

private:
    void Restore() {
        if (m_Saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_Saved, STDERR_FILENO);
        ::close(m_Saved);
        m_Saved = -1;
    }
    QTemporaryFile m_File;
    int m_Saved;
};

}  // namespace

class WorkspaceStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_Session = std::make_unique<FrameSession>(); }
    void cleanup() { m_Session.reset(); }

    void changesAreKeptWithoutClosing();
    void changesInARowAreOneWrite();
    void settingsPathThatIsNoRegularFile_data();
    void settingsPathThatIsNoRegularFile();

private:
    std::unique_ptr<FrameSession> m_Session;
};

void WorkspaceStoreTest::changesAreKeptWithoutClosing() {
    QVERIFY(m_Session->Start());
    const QString file = m_Session->SettingsFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(FrameSession::Settings().contains("Workspace/Layout"), kWorkspaceSaved);
    const QString before = m_Session->Path(QStringLiteral("before.conf"));
    QVERIFY(::link(Name(file).constData(), Name(before).constData()) == 0);
    const QByteArray earlier = ReadAll(file);

    // Buttons, bars, shortcuts and options, as the customization dialog changes them.
    CMainFrame* frame = m_Session->Frame();
    frame->m_toolBar.RemoveButton(0);
    frame->m_toolBar.hide();
    frame->GetCommandAction(ID_APP_ABOUT)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    frame->SetTextLabels(true);
    QTRY_VERIFY_WITH_TIMEOUT(FrameSession::Settings().contains("Workspace/Bars/59392"), kWorkspaceSaved);
    // The new file took the old one's place; the old one was never written into.
    QCOMPARE(ReadAll(before), earlier);
    QVERIFY(Stat(file).inode != Stat(before).inode);

    m_Session->Abandon();
    QVERIFY(m_Session->Start());
    frame = m_Session->Frame();
    QCOMPARE(frame->m_toolBar.GetButtons(), std::vector<int>(kStandardButtons.begin() + 1, kStandardButtons.end()));
    QVERIFY(!frame->m_toolBar.isVisible());
    QCOMPARE(frame->GetCommandAction(ID_APP_ABOUT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    QVERIFY(frame->GetTextLabels());
}

void WorkspaceStoreTest::changesInARowAreOneWrite() {
    QVERIFY(m_Session->Start());
    const QString file = m_Session->SettingsFilePath();
    QTRY_VERIFY_WITH_TIMEOUT(FrameSession::Settings().contains("Workspace/Layout"), kWorkspaceSaved);
    QTest::qWait(CFrameWndEx::kSaveStateDelayMs * 2);
    const FileId start = Stat(file);

    // A button dragged along the bar, one place at a time.
    CMFCToolBar& bar = m_Session->Frame()->m_toolBar;
    for (int step = 0; step < static_cast<int>(kStandardButtons.size()) - 1; ++step) bar.MoveButton(step, step + 2);
    QCOMPARE(bar.GetButtons().back(), ID_FILE_NEW);
    QCOMPARE(Stat(file), start);
    QTRY_VERIFY_WITH_TIMEOUT(Stat(file) != start, kWorkspaceSaved);
    const FileId written = Stat(file);
    QCOMPARE(FrameSession::Settings().value("Workspace/Bars/59392").toString().section(u',', -1), QStringLiteral("57600"));
    QTest::qWait(CFrameWndEx::kSaveStateDelayMs * 3);
    QCOMPARE(Stat(file), written);
}

void WorkspaceStoreTest::settingsPathThatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing yet") << "none" << true;
    QTest::newRow("a regular file") << "file" << true;
    QTest::newRow("a link to a regular file") << "link to file" << true;
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a link to a FIFO") << "link to fifo" << false;
    QTest::newRow("a link to a device node") << "link to node" << false;
}

void WorkspaceStoreTest::settingsPathThatIsNoRegularFile() {
    QFETCH(QString, kind);
    QFETCH(bool, saved);
    const QString file = m_Session->SettingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QString target = m_Session->Path(QStringLiteral("target"));
    std::unique_ptr<FifoWithoutWriter> fifo;
    if (kind == "file") QVERIFY(WriteAll(file, "[Workspace]\nApplicationLook=208\n"));
    if (kind == "link to file") QVERIFY(WriteAll(target, "[Workspace]\nApplicationLook=208\n"));
    if (kind == "fifo") fifo = std::make_unique<FifoWithoutWriter>(Name(file).toStdString());
    if (kind == "link to fifo") fifo = std::make_unique<FifoWithoutWriter>(Name(target).toStdString());
    if (kind == "link to node" && ::mknod(Name(target).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
        QSKIP("device nodes cannot be made here");
    }
    if (kind.startsWith(QStringLiteral("link"))) QVERIFY(QFile::link(target, file));
    const FileId fileBefore = Lstat(file);
    const FileId targetBefore = Lstat(target);

    StandardErrorCapture errors;
    QVERIFY(m_Session->Start());
    QVERIFY(!fifo || !fifo->HadToRelease());
    // Changes during the session, read back in it.
    m_Session->Frame()->OnApplicationLook(ID_VIEW_APPLOOK_OFF_2007_AQUA);
    QCOMPARE(theApp.GetInt(QStringLiteral("ApplicationLook"), 0), int(ID_VIEW_APPLOOK_OFF_2007_AQUA));
    m_Session->Frame()->m_toolBar.RemoveButton(0);
    m_Session->Stop();
    const QString said = errors.Text();

    QCOMPARE(said.count(QStringLiteral("settings are not saved")), saved ? 0 : 1);
    if (saved) {
        QCOMPARE(FrameSession::Settings().value("Workspace/ApplicationLook").toInt(), int(ID_VIEW_APPLOOK_OFF_2007_AQUA));
        QVERIFY(FrameSession::Settings().contains("Workspace/Bars/59392"));
        QCOMPARE(Lstat(file).type, kind == "link to file" ? mode_t(S_IFLNK) : mode_t(S_IFREG));
        return;
    }
    QVERIFY2(said.contains(file), qPrintable(said));
    QVERIFY2(said.contains(kind.endsWith(QStringLiteral("fifo")) ? QStringLiteral("FIFO") : QStringLiteral("character device")),
             qPrintable(said));
    // Nothing there was replaced, and nothing was put beside it.
    QCOMPARE(Lstat(file), fileBefore);
    QCOMPARE(Lstat(target), targetBefore);
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
             QStringList{QStringLiteral("Raftmere.conf")});
}

QTEST_MAIN(WorkspaceStoreTest)
#include "WorkspaceStoreTest.moc"
