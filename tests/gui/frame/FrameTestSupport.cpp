#include "tests/gui/frame/FrameTestSupport.h"

#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "platform/StandardIds.h"
#include "platform/PlatformState.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QDir>
#include <QTest>

const std::vector<int> kStandardButtons{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                        ID_EDIT_PASTE, 0, ID_FILE_PRINT, ID_APP_ABOUT};

FrameSession::FrameSession() : m_PreviousDir(QDir::currentPath()) {
    QDir::setCurrent(m_Dir.path());
    RedirectSettings(m_Dir.filePath(QStringLiteral("settings")));
    // As in a fresh process: the Office 2007 scheme starts blue, no lock-key source of a test
    // is left over, no step fails.
    PlatformState::Current().Reset();
}

FrameSession::~FrameSession() {
    if (m_bRunning) theApp.ExitInstance();
    // Nothing a test set up (a lock-key source that reads its locals, say) outlives it.
    PlatformState::Current().Reset();
    QDir::setCurrent(m_PreviousDir);
}

bool FrameSession::Start() {
    // Not the test program's own arguments: a plain start.
    theApp.SetArguments({QStringLiteral("raftmere")});
    m_bRunning = theApp.InitInstance();
    if (m_bRunning) {
        Frame()->resize(800, 600);
        (void)QTest::qWaitForWindowExposed(Frame());
    }
    return m_bRunning;
}

void FrameSession::Stop() {
    if (!m_bRunning) return;
    Frame()->close();
    theApp.ExitInstance();
    m_bRunning = false;
}

void FrameSession::Abandon() {
    if (!m_bRunning) return;
    theApp.ExitInstance();
    m_bRunning = false;
}

CMainFrame* FrameSession::Frame() const { return qobject_cast<CMainFrame*>(theApp.GetMainWnd()); }

namespace {
const QString kOrganisation = QStringLiteral("アプリケーション ウィザードで生成されたローカル アプリケーション");
}

QSettings FrameSession::Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, QStringLiteral("Raftmere"));
}

QString FrameSession::SettingsFilePath() const {
    return Path(QStringLiteral("settings/") + kOrganisation + QStringLiteral("/Raftmere.conf"));
}
