#pragma once

class CMFCToolBar;
class CommandActions;
class CommandRouter;
class QWidget;

// What a toolbar needs of the window it lives in: the window itself (the bar's parent, which
// also watches the bar for the stored workspace), the window's actions and router, and its
// other bars.
class ToolBarHost {
public:
    virtual QWidget* HostWindow() = 0;
    // The one action of each command, shared by the bar's buttons and the menus.
    virtual CommandActions& Actions() = 0;
    virtual const CommandRouter& Router() const = 0;
    // The window's bar with that bar id, or null.
    virtual CMFCToolBar* FindToolBar(int id) const = 0;
    // Something the stored workspace keeps (the bar's buttons) changed.
    virtual void ScheduleSaveState() = 0;

protected:
    ~ToolBarHost() = default;
};
