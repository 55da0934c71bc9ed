#pragma once

#include "platform/bars/Workspace.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QTimer>

#include <map>
#include <optional>
#include <vector>

class CCmdUI;
class CDockablePane;
class CMFCToolBar;
class CommandActions;
class CommandRouter;
class QEvent;
class QMainWindow;
class QMenu;
class QObject;
class SettingsStore;
class ToolBarHost;

// The bars of a main window: docking them, the list of bars, toolbars of the user's own, and
// the workspace kept between runs (layout, changed buttons, shortcuts, options). The window
// owns it and hands its bar calls over; the window stays the bars' parent and watches them.
class BarManager {
public:
    // host is the window as its toolbars see it.
    BarManager(QMainWindow& window, ToolBarHost& host, CommandActions& actions, const CommandRouter& router);

    BarManager(const BarManager&) = delete;
    BarManager& operator=(const BarManager&) = delete;

    // The toolbar (menu bar, standard or user toolbar) with that bar id, or null.
    CMFCToolBar* FindToolBar(int id) const;
    // The window's toolbars, in the order of their bar ids.
    std::vector<CMFCToolBar*> GetToolBars() const;
    // The command of a bar id shows or hides that bar (the status bar, a toolbar or a pane).
    void ToggleBar(int id);
    void UpdateBarCommand(CCmdUI& state) const;

    void EnableDocking(unsigned alignment) { m_dwDockingAlignment = alignment; }
    void DockPane(CMFCToolBar* bar);
    void DockPane(CDockablePane* pane, Qt::DockWidgetArea area);
    std::vector<CDockablePane*> GetDockablePanes() const;
    CDockablePane* FindDockablePane(int id) const;
    void EnableAutoHidePanes(unsigned alignment) { m_dwAutoHideAlignment = alignment; }
    unsigned GetAutoHideAlignment() const { return m_dwAutoHideAlignment; }

    void EnablePaneMenu(bool enable, int customizeCommand, const QString& label, int placeholderCommand);
    // The list of bars for a right click on them; null when the window's own list applies.
    QMenu* CreatePaneMenu();

    bool InitUserToolbars(int firstId, int lastId);
    // A new user toolbar titled name with the first free id, shown floating; null (after
    // telling the user the limit) when every id is taken.
    CMFCToolBar* CreateNewUserToolBar(const QString& name);
    CMFCToolBar* GetUserToolBarByIndex(int index) const;
    bool IsUserToolBar(const CMFCToolBar* bar) const;
    int GetUserToolbarLimit() const { return m_nLastUserToolbarId - m_nFirstUserToolbarId + 1; }
    bool DeleteToolBar(CMFCToolBar* bar);

    // Where the workspace is kept; without a store nothing is read or written.
    void SetSettingsStore(SettingsStore* settings) { m_pSettings = settings; }
    void SaveState();
    bool LoadState();
    // Saved this long after the last of a series of changes.
    static constexpr int kSaveStateDelayMs = 500;
    void ScheduleSaveState() { m_SaveStateTimer.start(); }
    QList<QKeySequence> GetDefaultShortcuts(int commandId) const;
    void SetTextLabels(bool on);
    bool GetTextLabels() const { return m_bTextLabels; }
    void SetMenuAnimations(bool on);
    bool GetMenuAnimations() const { return m_bMenuAnimations; }

    // The window is on the screen from now on: floating bars come over it once it is exposed.
    void WatchWindowExposure();
    // An event the window's filter saw: a bar moved, resized, showed, hid or was renamed, or
    // the window was first exposed.
    void OnWindowEvent(QObject* watched, QEvent* event);

private:
    bool IsKnownCommand(int id) const;
    // A user toolbar docked at the top, not yet shown; null when the window cannot be made.
    CMFCToolBar* CreateUserToolBar(int id, const QString& title);
    void FillPaneMenu(QMenu* menu);
    void ShowFloatingBarsAgain();
    void HookPlaceholderMenus(QMenu* menu);

    QMainWindow& m_Window;
    ToolBarHost& m_Host;
    CommandActions& m_Actions;
    const CommandRouter& m_Router;
    SettingsStore* m_pSettings = nullptr;

    std::map<int, QList<QKeySequence>> m_DefaultShortcuts;
    unsigned m_dwDockingAlignment = 0;
    unsigned m_dwAutoHideAlignment = 0;
    bool m_bPaneMenu = false;
    int m_nPaneMenuCustomizeCommand = 0;
    int m_nPaneMenuPlaceholder = 0;
    QString m_strPaneMenuLabel;
    int m_nFirstUserToolbarId = 0;
    int m_nLastUserToolbarId = -1;
    bool m_bTextLabels = false;
    bool m_bMenuAnimations = true;
    QTimer m_SaveStateTimer;
    std::optional<WorkspaceState> m_SavedState;
};
