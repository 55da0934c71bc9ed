#pragma once

#include "platform/CmdTarget.h"
#include "platform/ContextMenuManager.h"
#include "platform/DocumentApplication.h"
#include "platform/PlatformState.h"
#include "platform/RecentFileList.h"
#include "platform/SettingsStore.h"
#include "platform/StartupServices.h"
#include "platform/TooltipManager.h"

#include <QString>

#include <memory>

class CCommandLineInfo;
class CDocument;
class CFrameWndEx;
class CSingleDocTemplate;
class QPrinter;

// The application object: start-up and exit hooks, the system services of start-up, the
// per-user settings with the recent-file list, the context-menu and tooltip managers, the
// document template and the main window. There is one per process; it is created before the
// Qt application, so its constructor creates no Qt objects.
//
// Its command map serves Exit and the recent-file entries (ID_FILE_MRU_FILE1 to FILE4);
// OnFileNew, OnFileOpen and OnFilePrintSetup are there for a program's own map.
class CWinAppEx : public CCmdTarget, public DocumentApplication {
public:
    CWinAppEx();
    ~CWinAppEx() override;
    CWinAppEx(const CWinAppEx&) = delete;
    CWinAppEx& operator=(const CWinAppEx&) = delete;

    static CWinAppEx* Get();

    // The base start-up: hands the application id to the shell and registers for restart and
    // recovery as m_dwRestartManagerSupportFlags asks. False ends the program before the
    // message loop.
    virtual bool InitInstance();
    // Destroys the main window and the managers; the result is the process's exit code.
    virtual int ExitInstance(int exitCode = 0);
    // Called while the main frame loads, before it reads any stored state.
    void PreLoadState() override {}
    // The exit code when InitInstance returned false: 0 when the command line asked only for
    // printing or registration and that is done, 1 for a failure (a print that failed too).
    int StartupExitCode() const { return m_nStartupExitCode; }

    // Per-user values under the section "Workspace" of the settings store. A value that is
    // missing or no 32-bit number reads as the default.
    int GetInt(const QString& entry, int defaultValue) const;
    bool WriteInt(const QString& entry, int value);
    // The per-user settings (null before SetRegistryKey).
    SettingsStore* GetSettingsStore() const override { return m_pSettings.get(); }

    CContextMenuManager* GetContextMenuManager() const { return m_pContextMenuManager.get(); }
    CTooltipManager* GetTooltipManager() const { return m_pTooltipManager.get(); }
    CFrameWndEx* GetMainWnd() const override { return m_pMainWnd.get(); }
    void SetMainWnd(std::unique_ptr<CFrameWndEx> frame) override;
    CCmdTarget& CommandTarget() override { return *this; }

    // The system services; the default does nothing and succeeds. Tests hand in their own.
    StartupServices& Services() const { return *m_pServices; }
    void SetStartupServices(std::unique_ptr<StartupServices> services) { m_pServices = std::move(services); }

    // Documents. The template is handed the application.
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    CDocument* OpenDocumentFile(const QString& path);
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    // The printer and page that printing uses, as the printer setup left them.
    QPrinter& GetPrinterSettings() override;
    // The printer the command line named (/pt), kept as named even when the system has no such
    // printer (the printer settings then forget the name); empty: the default.
    void SetRequestedPrinter(const QString& name);
    const QString& GetRequestedPrinter() const override { return m_strRequestedPrinter; }
    // Carries out what the command line asks; false ends the program (see StartupExitCode).
    bool ProcessShellCommand(const CCommandLineInfo& info);

    // The recent-file list (null before LoadStdProfileSettings) and its menu entries.
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    void AddToRecentFileList(const QString& path) override;
    void OnOpenRecentFile(int id);
    // Shows the list in the main window's File menu, or the grayed placeholder while it is empty.
    void UpdateRecentFileMenu();
    int GetPreviewPages() const { return m_nNumPreviewPages; }

    // Set while constructing; used by InitInstance.
    unsigned m_dwRestartManagerSupportFlags = 0;
    QString m_strAppID;

protected:
    // The per-user settings live under this organisation name; opens their store.
    void SetRegistryKey(const QString& key);
    // Reads the recent-file list (maxRecentFiles entries) and the print preview's page count.
    void LoadStdProfileSettings(int maxRecentFiles);
    void InitContextMenuManager();
    void InitTooltipManager();
    void SetStartupExitCode(int code) { m_nStartupExitCode = code; }

private:
    // First: the rest may use it until they are gone.
    PlatformState m_State;
    std::unique_ptr<StartupServices> m_pServices;
    std::unique_ptr<SettingsStore> m_pSettings;
    std::unique_ptr<CContextMenuManager> m_pContextMenuManager;
    std::unique_ptr<CTooltipManager> m_pTooltipManager;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<CFrameWndEx> m_pMainWnd;
    std::unique_ptr<QPrinter> m_pPrinter;
    QString m_strRequestedPrinter;
    int m_nNumPreviewPages = 0;
    int m_nStartupExitCode = 1;
};
