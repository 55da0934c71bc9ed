#pragma once

#include "CmdTarget.h"
#include "ContextMenuManager.h"

#include <QString>

#include <memory>

class CFrameWndEx;

// The application object: start-up and exit hooks, the context-menu manager and the main
// window. There is one per process; it is created before the Qt application, so its
// constructor creates no Qt objects.
class CWinAppEx : public CCmdTarget {
public:
    CWinAppEx();
    ~CWinAppEx() override;
    CWinAppEx(const CWinAppEx&) = delete;
    CWinAppEx& operator=(const CWinAppEx&) = delete;

    static CWinAppEx* Get();

    // False ends the program before the message loop.
    virtual bool InitInstance() { return true; }
    // Destroys the main window and the managers; the result is the process's exit code.
    virtual int ExitInstance(int exitCode = 0);
    // Called while the main frame loads, before it reads any stored state.
    virtual void PreLoadState() {}

    // Per-user values under the section "Workspace" of the settings store. A value that is
    // missing or no 32-bit number reads as the default.
    int GetInt(const QString& entry, int defaultValue) const;
    bool WriteInt(const QString& entry, int value);

    CContextMenuManager* GetContextMenuManager() const { return m_pContextMenuManager.get(); }
    CFrameWndEx* GetMainWnd() const { return m_pMainWnd.get(); }

protected:
    // The per-user settings live under this organisation name.
    void SetRegistryKey(const QString& key);
    void InitContextMenuManager();
    void SetMainWnd(std::unique_ptr<CFrameWndEx> frame);

private:
    std::unique_ptr<CContextMenuManager> m_pContextMenuManager;
    std::unique_ptr<CFrameWndEx> m_pMainWnd;
};
