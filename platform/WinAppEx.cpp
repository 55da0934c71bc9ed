/*
 * Implements the application object's life cycle and its document, printer, settings and
 * recent-file services. InitInstance and ExitInstance bracket the program. ProcessShellCommand
 * turns the parsed command line into New, Open or print jobs and sets the exit code that a false
 * return carries. The settings store opened by SetRegistryKey backs GetInt, WriteInt and the
 * recent-file list, which is written after each change. The list's entries drive the File menu's
 * ID_FILE_MRU_FILE1 to FILE4 actions through UpdateRecentFileMenu.
 */
#include "platform/WinAppEx.h"

#include "platform/CommandLineInfo.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FileDialogs.h"
#include "platform/FrameWndEx.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/View.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>

#include <cstdint>

namespace {
// The framework's restart flag: register with the system's restart manager.
constexpr unsigned kRestartFlagRestart = 0x01;
}  // namespace

// m_State is built first and takes this, which is how Get finds the application; the default
// StartupServices can be swapped before InitInstance.
CWinAppEx::CWinAppEx() : m_State(this), m_pServices(std::make_unique<StartupServices>()) {
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->close();
    });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](int id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, [this](CCmdUI& ui) {
        // The slot's position in the list: FILE1 is 0 and FILE4 is 3; with two entries only FILE1
        // and FILE2 are enabled.
        const int index = ui.m_nID - ID_FILE_MRU_FILE1;
        ui.Enable(m_pRecentFileList && index < m_pRecentFileList->Entries().size());
    });
}

CWinAppEx::~CWinAppEx() = default;

CWinAppEx* CWinAppEx::Get() { return PlatformState::Current().Application(); }

bool CWinAppEx::InitInstance() {
    if (!m_strAppID.isEmpty()) m_pServices->SetAppUserModelId(m_strAppID);
    // Only the restart bit decides whether to register; the whole flag word is passed on.
    if (m_dwRestartManagerSupportFlags & kRestartFlagRestart) m_pServices->RegisterRestart(m_dwRestartManagerSupportFlags);
    return true;
}

int CWinAppEx::ExitInstance(int exitCode) {
    // The windows and template go first; the recent-file list is then written to the settings,
    // which are synced and released last because the list writes to them.
    m_pMainWnd.reset();
    m_pDocTemplate.reset();
    m_pContextMenuManager.reset();
    m_pTooltipManager.reset();
    if (m_pRecentFileList && m_pSettings) m_pRecentFileList->WriteList(*m_pSettings);
    m_pRecentFileList.reset();
    if (m_pSettings) m_pSettings->sync();
    m_pSettings.reset();
    return exitCode;
}

int CWinAppEx::GetInt(const QString& entry, int defaultValue) const {
    if (!m_pSettings) return defaultValue;
    const QVariant value = m_pSettings->value(QStringLiteral("Workspace/") + entry);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A double word: what does not fit 32 bits, signed or not, is not one.
    if (!value.isValid() || !ok || number < INT32_MIN || number > static_cast<qlonglong>(UINT32_MAX)) return defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(number));
}

bool CWinAppEx::WriteInt(const QString& entry, int value) {
    if (!m_pSettings) return false;
    // Stored as the double word's unsigned value, as the system's registry shows it.
    m_pSettings->setValue(QStringLiteral("Workspace/") + entry, static_cast<qulonglong>(static_cast<std::uint32_t>(value)));
    return m_pSettings->sync();
}

void CWinAppEx::SetRegistryKey(const QString& key) {
    QCoreApplication::setOrganizationName(key);
    // Replaces any store opened earlier; the path uses the application name as it is at this
    // moment.
    m_pSettings = std::make_unique<SettingsStore>(SettingsStore::DefaultPath(key, QCoreApplication::applicationName()));
}

void CWinAppEx::LoadStdProfileSettings(int maxRecentFiles) {
    m_pRecentFileList = std::make_unique<CRecentFileList>(QStringLiteral("Recent File List"), QStringLiteral("File%1"),
                                                          maxRecentFiles);
    // Without a store the list starts empty and the preview page count keeps its value.
    if (!m_pSettings) return;
    m_pRecentFileList->ReadList(*m_pSettings);
    bool ok = false;
    const int pages = m_pSettings->value(QStringLiteral("Settings/PreviewPages")).toInt(&ok);
    // One or two pages side by side is all a preview shows.
    m_nNumPreviewPages = ok && pages >= 0 && pages <= 2 ? pages : 0;
}

void CWinAppEx::InitContextMenuManager() { m_pContextMenuManager = std::make_unique<CContextMenuManager>(); }

void CWinAppEx::InitTooltipManager() { m_pTooltipManager = std::make_unique<CTooltipManager>(); }

void CWinAppEx::SetMainWnd(std::unique_ptr<CFrameWndEx> frame) {
    m_pMainWnd = std::move(frame);
    // UpdateRecentFileMenu does nothing without a main window, so a list loaded earlier appears in
    // the menu only now.
    UpdateRecentFileMenu();
}

void CWinAppEx::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    m_pDocTemplate = std::move(docTemplate);
    // A null template is accepted; OpenDocumentFile then returns null.
    if (m_pDocTemplate) m_pDocTemplate->SetApplication(this);
}

CDocument* CWinAppEx::OpenDocumentFile(const QString& path) {
    return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(path) : nullptr;
}

// The empty path asks the template for a new document.
void CWinAppEx::OnFileNew() { OpenDocumentFile(QString()); }

void CWinAppEx::OnFileOpen() {
    const QString path = AskOpenFileName(m_pMainWnd.get());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) OpenDocumentFile(path);
}

QPrinter& CWinAppEx::GetPrinterSettings() {
    // Made on first use and kept, so print setup and every print job share one QPrinter.
    if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>();
    return *m_pPrinter;
}

void CWinAppEx::SetRequestedPrinter(const QString& name) {
    m_strRequestedPrinter = name;
    // The settings get the name too, but a name the system lacks may not stick there, which is why
    // it is also kept on its own.
    GetPrinterSettings().setPrinterName(name);
}

void CWinAppEx::OnFilePrintSetup() {
    QPageSetupDialog dialog(&GetPrinterSettings(), m_pMainWnd.get());
    dialog.exec();
}

bool CWinAppEx::ProcessShellCommand(const CCommandLineInfo& info) {
    // Starts as failure; only the print and registration cases set 0. An earlier requested printer
    // is cleared so it does not carry over.
    m_nStartupExitCode = 1;
    m_strRequestedPrinter.clear();
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileDDE:                  // no shell requests arrive on Linux
    case CCommandLineInfo::RestartByRestartManager:  // nothing was saved for a restart
        OnFileNew();
        // Success means a main window exists after New.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        if (!OpenDocumentFile(info.m_strFileName)) return false;
        if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            SetRequestedPrinter(info.m_strPrinterName);
        }
        // A script learns from the exit status whether the file was printed.
        if (m_pMainWnd->Router().Execute(ID_FILE_PRINT_DIRECT) && !m_pMainWnd->GetActiveView()->LastPrintFailed()) {
            m_nStartupExitCode = 0;
        }
        // Always false: the program ends after printing, with 0 or 1 as its exit code.
        return false;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        // Nothing to register: an installed desktop entry tells the desktop about the program.
        m_nStartupExitCode = 0;
        return false;
    case CCommandLineInfo::FileNothing:
        return true;
    }
    // An enum value not handled above ends the program with exit code 1.
    return false;
}

void CWinAppEx::AddToRecentFileList(const QString& path) {
    // Before LoadStdProfileSettings nothing is recorded.
    if (!m_pRecentFileList) return;
    m_pRecentFileList->Add(path);
    // Kept at once, so that a crash loses nothing of it.
    if (m_pSettings) m_pRecentFileList->WriteList(*m_pSettings);
    UpdateRecentFileMenu();
}

void CWinAppEx::OnOpenRecentFile(int id) {
    if (!m_pRecentFileList) return;
    const int index = id - ID_FILE_MRU_FILE1;
    // value() gives an empty string for an index past the end, so a stale menu id does nothing.
    const QString path = m_pRecentFileList->Entries().value(index);
    if (path.isEmpty()) return;
    if (!OpenDocumentFile(path)) {
        // Reported already; an entry that cannot be opened leaves the list.
        m_pRecentFileList->Remove(index);
        if (m_pSettings) m_pRecentFileList->WriteList(*m_pSettings);
        UpdateRecentFileMenu();
    }
}

void CWinAppEx::UpdateRecentFileMenu() {
    if (!m_pMainWnd) return;
    CommandActions& actions = m_pMainWnd->Actions();
    const int count = m_pRecentFileList ? static_cast<int>(m_pRecentFileList->Entries().size()) : 0;
    // All four slots are visited, however short the list is.
    for (int index = 0; index <= ID_FILE_MRU_FILE4 - ID_FILE_MRU_FILE1; ++index) {
        QAction* action = actions.Find(ID_FILE_MRU_FILE1 + index);
        if (!action) continue;
        if (index < count) {
            action->setText(m_pRecentFileList->MenuText(index));
        } else if (index == 0) {
            // An empty list leaves slot 0 showing the menu resource's own text as placeholder.
            const MenuItem* placeholder = FindMenuItem(ID_FILE_MRU_FILE1);
            action->setText(placeholder ? QString::fromUtf8(placeholder->text) : QString());
        }
        // Example: two entries show slots 0 and 1 and hide 2 and 3; with none, only slot 0 shows.
        action->setVisible(index < count || index == 0);
    }
    // Refreshes the action states; by the constructor's range handler, slot 0 is disabled while
    // the list is empty.
    actions.UpdateStates();
}
