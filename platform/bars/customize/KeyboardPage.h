#pragma once

#include "platform/bars/customize/CommandCategories.h"
#include "platform/bars/customize/ShortcutTable.h"

#include <QWidget>

class CFrameWndEx;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;

// The Keyboard page of the customization dialog: the keys of each command, assigned, removed
// or reset to those of the accelerator table. The frame's actions hold the keys; the page
// changes them through a ShortcutTable, so a key belongs to one command at a time.
class KeyboardPage : public QWidget {
    Q_OBJECT

public:
    KeyboardPage(CFrameWndEx* frame, const std::vector<CommandCategory>& categories);

    bool AssignShortcut(int commandId, const QKeySequence& key);
    bool RemoveShortcut(int commandId, const QKeySequence& key);
    void ResetAllShortcuts();
    // The command that has the key now, 0 for none.
    int CommandOfShortcut(const QKeySequence& key) const;

private:
    // The keys of the frame's actions, in their order.
    ShortcutTable ReadShortcuts() const;
    void Refresh();
    int SelectedCommand() const;

    CFrameWndEx* m_pFrame;
    QListWidget* m_pCommandList;
    QListWidget* m_pCurrentKeys;
    QKeySequenceEdit* m_pNewKey;
    QLabel* m_pAssignedTo;
    QPushButton* m_pAssign;
    QPushButton* m_pRemoveKey;
};
