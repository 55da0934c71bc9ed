/*
 * Brings the program up and down. InitInstance loads resources, system services, settings,
 * managers and the document template, then runs the command line and shows the main window.
 * ExitInstance ends OLE before the base's exit.
 */
#include "app/CRaftmereApp.h"

#include "app/dialogs/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CRaftmereDoc.h"
#include "app/CRaftmereView.h"
#include "platform/CommandLineInfo.h"
#include "platform/DocTemplate.h"
#include "platform/FrameWndEx.h"
#include "platform/FontCoverage.h"
#include "platform/FrameworkTranslations.h"
#include "platform/MessageBoxes.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"

#include <QCoreApplication>
#include <QScreen>

// The single application object, which other files reach through the extern declaration.
CRaftmereApp theApp;

namespace {

// The common-control record: its size and the class set ICC_WIN95_CLASSES.
constexpr unsigned kCommonControlsRecordSize = 8;
constexpr unsigned kWin95Classes = 0xFF;
// Restart, recovery, autosave at restart and at intervals, reopening and restoring files.
constexpr unsigned kRestartAllAspects = 0x3F;
// Every tooltip type.
constexpr unsigned kAllTooltipTypes = 0xFFFF;
constexpr int kRecentFiles = 4;

}  // namespace

CRaftmereApp::CRaftmereApp() {
    m_bHighColorImages = true;
    m_dwRestartManagerSupportFlags = kRestartAllAspects;
    m_strAppID = QStringLiteral("Raftmere.AppID.NoVersion");
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

bool CRaftmereApp::InitInstance() {
    // Must come before the first LoadResourceString, which the next line already needs.
    SetProgramResources(ProgramResources());
    QCoreApplication::setApplicationName(LoadResourceString(AFX_IDS_APP_TITLE));
    // The framework's own dialogs (files, printing) speak the program's language.
    LoadFrameworkTranslations();
    WarnIfNoJapaneseFont();

    Services().InitCommonControls(kCommonControlsRecordSize, kWin95Classes);
    CWinAppEx::InitInstance();
    if (!Services().InitializeOle()) {
        // A false return makes main end through ExitInstance with the startup exit code.
        ShowMessageBox(nullptr, LoadResourceString(IDP_OLE_INIT_FAILED), QMessageBox::Warning);
        return false;
    }
    Services().EnableControlContainer();
    SetRegistryKey(QStringLiteral("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    LoadStdProfileSettings(kRecentFiles);

    InitContextMenuManager();
    InitTooltipManager();
    CMFCToolTipInfo tooltips;
    tooltips.m_bVislManagerTheme = true;
    // One parameter set for all tooltip types, drawn in the look of the current visual manager.
    GetTooltipManager()->SetTooltipParams(kAllTooltipTypes, QStringLiteral("CMFCToolTipCtrl"), tooltips);

    // Single-document template: each factory makes a fresh document, main frame or view when the
    // template opens a document.
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CRaftmereDoc>(); }, [] { return std::make_unique<CMainFrame>(); },
        [] { return std::make_unique<CRaftmereView>(); }));

    CCommandLineInfo commandLine;
    // Arguments set through SetArguments replace the process's own; an empty list means the
    // process's.
    ParseCommandLine(m_Arguments.isEmpty() ? QCoreApplication::arguments() : m_Arguments, commandLine);
    if (!ProcessShellCommand(commandLine)) return false;

    CFrameWndEx* frame = GetMainWnd();
    if (!frame) return true;  // nothing to show was asked for
    // The system's default placement: most of the screen.
    frame->resize(frame->screen()->availableGeometry().size() * 4 / 5);
    frame->show();
    frame->repaint();
    return true;
}

int CRaftmereApp::ExitInstance(int exitCode) {
    Services().TerminateOle();
    return CWinAppEx::ExitInstance(exitCode);
}

void CRaftmereApp::PreLoadState() {
    // Registers the view's edit menu and the explorer menu, each under its resource name.
    GetContextMenuManager()->AddMenu(LoadResourceString(IDS_EDIT_MENU), IDR_POPUP_EDIT);
    GetContextMenuManager()->AddMenu(LoadResourceString(IDS_EXPLORER), IDR_POPUP_EXPLORER);
}

void CRaftmereApp::OnAppAbout() {
    CAboutDlg dialog;
    dialog.DoModal();
}
