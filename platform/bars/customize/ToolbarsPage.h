#pragma once

#include <QWidget>

class CFrameWndEx;
class CMFCToolBar;
class QListWidget;
class QPushButton;

// The Toolbars page of the customization dialog: shows or hides each bar (the menu bar always
// shows), makes, renames and deletes user toolbars, and resets the others to their buttons.
class ToolbarsPage : public QWidget {
    Q_OBJECT

public:
    explicit ToolbarsPage(CFrameWndEx* frame);

    void EnableUserToolbars(bool enable);
    // Lists the bars again, keeping the chosen one.
    void Refresh();

    // What the buttons do once the user has answered: a new user toolbar (null when the frame
    // refuses it), a new title, and deleting a user toolbar.
    CMFCToolBar* CreateUserToolbar(const QString& name);
    bool RenameUserToolbar(CMFCToolBar* bar, const QString& name);
    bool DeleteUserToolbar(CMFCToolBar* bar);

private:
    void RefreshButtons();
    CMFCToolBar* SelectedToolbar() const;
    // The first default title no bar has yet, offered for a new user toolbar.
    QString ProposedName() const;

    CFrameWndEx* m_pFrame;
    bool m_bUserToolbars = false;
    QListWidget* m_pToolbarList;
    QPushButton* m_pNew;
    QPushButton* m_pRename;
    QPushButton* m_pDelete;
    QPushButton* m_pReset;
};
