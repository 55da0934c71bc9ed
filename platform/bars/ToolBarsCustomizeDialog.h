#pragma once

#include "platform/bars/customize/CommandCategories.h"
#include "platform/bars/customize/CustomizeFlags.h"

#include <QDialog>
#include <QKeySequence>

#include <vector>

class CFrameWndEx;
class CMFCToolBar;
class KeyboardPage;
class QTabWidget;
class ToolbarsPage;

// The toolbar customization dialog, modeless; it deletes itself when closed. While it is open
// every toolbar is in customize mode: buttons move by dragging, commands are dragged onto bars
// from the Commands page, and a button dragged off every bar is removed.
// Pages (in platform/bars/customize/): Commands (categories from the frame's menus), Toolbars
// (show or hide each bar; new, rename and delete user toolbars; reset the others), Keyboard
// (shortcuts of each command), Menu (the registered context menus) and Options.
class CMFCToolBarsCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    using Category = CommandCategory;

    CMFCToolBarsCustomizeDialog(CFrameWndEx* frame, bool autoSetFromMenus = true, unsigned flags = 0xF);
    ~CMFCToolBarsCustomizeDialog() override;

    void EnableUserDefinedToolbars(bool enable = true);
    // Shows the dialog without blocking.
    bool Create();

    const std::vector<Category>& GetCategories() const { return m_Categories; }
    QTabWidget* Pages() const { return m_pPages; }

    // What the Toolbars page's buttons do once the user has answered: a new user toolbar (null
    // when the frame refuses it), a new title, and deleting a user toolbar.
    CMFCToolBar* CreateUserToolbar(const QString& name);
    bool RenameUserToolbar(CMFCToolBar* bar, const QString& name);
    bool DeleteUserToolbar(CMFCToolBar* bar);
    // The Keyboard page: a key belongs to one command at a time, so assigning it takes it from
    // the command that had it.
    bool AssignShortcut(int commandId, const QKeySequence& key);
    bool RemoveShortcut(int commandId, const QKeySequence& key);
    void ResetAllShortcuts();
    // The command that has the key now, 0 for none.
    int CommandOfShortcut(const QKeySequence& key) const;

private:
    // The pages list these; they are made before the pages.
    std::vector<Category> m_Categories;
    QTabWidget* m_pPages;
    ToolbarsPage* m_pToolbars;
    KeyboardPage* m_pKeyboard;
};
