#pragma once

#include <QDialog>
#include <QKeySequence>

#include <vector>

class CFrameWndEx;
class CMFCToolBar;
class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

// Flags of the customization dialog.
constexpr unsigned AFX_CUSTOMIZE_MENU_SHADOWS = 0x1;     // Qt draws no menu shadows of its own: no control
constexpr unsigned AFX_CUSTOMIZE_TEXT_LABELS = 0x2;      // the text-labels option
constexpr unsigned AFX_CUSTOMIZE_MENU_ANIMATIONS = 0x4;  // the menu-animation option
constexpr unsigned AFX_CUSTOMIZE_NOHELP = 0x8;           // no help button

// The toolbar customization dialog, modeless; it deletes itself when closed. While it is open
// every toolbar is in customize mode: buttons move by dragging, commands are dragged onto bars
// from the Commands page, and a button dragged off every bar is removed.
// Pages: Commands (categories from the frame's menus), Toolbars (show or hide each bar; new,
// rename and delete user toolbars; reset the others), Keyboard (shortcuts of each command),
// Menu (the registered context menus) and Options.
class CMFCToolBarsCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    struct Category {
        QString name;
        std::vector<int> commands;
    };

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
    void CollectCategories();
    QWidget* CreateCommandsPage();
    QWidget* CreateToolbarsPage();
    QWidget* CreateKeyboardPage();
    QWidget* CreateMenuPage();
    QWidget* CreateOptionsPage();
    void FillCommandList(QListWidget* list, int category) const;
    void RefreshToolbarList();
    void RefreshToolbarButtons();
    void RefreshKeys();
    CMFCToolBar* SelectedToolbar() const;
    int SelectedKeyboardCommand() const;
    QString CommandLabel(int commandId) const;

    CFrameWndEx* m_pFrame;
    unsigned m_dwFlags;
    bool m_bUserToolbars = false;
    std::vector<Category> m_Categories;
    QTabWidget* m_pPages = nullptr;
    QListWidget* m_pCommandList = nullptr;
    QLabel* m_pDescription = nullptr;
    QListWidget* m_pToolbarList = nullptr;
    QPushButton* m_pNew = nullptr;
    QPushButton* m_pRename = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pReset = nullptr;
    QListWidget* m_pKeyCommandList = nullptr;
    QListWidget* m_pCurrentKeys = nullptr;
    QKeySequenceEdit* m_pNewKey = nullptr;
    QLabel* m_pAssignedTo = nullptr;
    QPushButton* m_pAssign = nullptr;
    QPushButton* m_pRemoveKey = nullptr;
};
