/*
 * Builds the Keyboard page, which keeps no key table of its own: the frame's command actions and
 * their shortcuts are the record. Every query or change first rebuilds a ShortcutTable from all
 * the frame's actions, lets it decide the change, then writes the new keys back to each action it
 * names. Refresh recomputes the selected command's key list, the owner of the key being typed and
 * which buttons are enabled, and runs after every selection change and every change of keys.
 */
#include "platform/bars/customize/KeyboardPage.h"

#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KeyboardPage::KeyboardPage(CFrameWndEx* frame, const std::vector<CommandCategory>& categories) : m_pFrame(frame) {
    setObjectName(QStringLiteral("keyboardPage"));
    auto* categoryBox = new QComboBox(this);
    categoryBox->setObjectName(QStringLiteral("keyboardCategory"));
    for (const CommandCategory& category : categories) categoryBox->addItem(category.name);
    m_pCommandList = new QListWidget(this);
    m_pCommandList->setObjectName(QStringLiteral("keyboardCommands"));
    m_pCurrentKeys = new QListWidget(this);
    m_pCurrentKeys->setObjectName(QStringLiteral("currentKeys"));
    m_pNewKey = new QKeySequenceEdit(this);
    m_pNewKey->setObjectName(QStringLiteral("newKey"));
    m_pAssignedTo = new QLabel(this);
    m_pAssign = new QPushButton(CustomizeText(kAssignKey), this);
    m_pAssign->setObjectName(QStringLiteral("assignKey"));
    m_pRemoveKey = new QPushButton(CustomizeText(kRemoveKey), this);
    m_pRemoveKey->setObjectName(QStringLiteral("removeKey"));
    auto* resetAll = new QPushButton(CustomizeText(kResetAllKeys), this);
    resetAll->setObjectName(QStringLiteral("resetAllKeys"));

    // The dialog that holds the categories outlives its pages.
    connect(categoryBox, &QComboBox::currentIndexChanged, this, [this, &categories](int index) {
        FillCommandList(m_pCommandList, *m_pFrame, categories, index);
        // The first command of the new category is selected so its keys show; an empty category
        // leaves no command selected.
        m_pCommandList->setCurrentRow(0);
    });
    connect(m_pCommandList, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
    connect(m_pCurrentKeys, &QListWidget::currentRowChanged, this, [this] { Refresh(); });
    connect(m_pNewKey, &QKeySequenceEdit::keySequenceChanged, this, [this] { Refresh(); });
    connect(m_pAssign, &QPushButton::clicked, this, [this] {
        // The key field is cleared only when the assignment changed something.
        if (AssignShortcut(SelectedCommand(), m_pNewKey->keySequence())) m_pNewKey->clear();
    });
    connect(m_pRemoveKey, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = m_pCurrentKeys->currentItem()) {
            // The key list shows NativeText, so the selected text is parsed back the same way to
            // name the key to remove.
            RemoveShortcut(SelectedCommand(), QKeySequence(item->text(), QKeySequence::NativeText));
        }
    });
    connect(resetAll, &QPushButton::clicked, this, [this] { ResetAllShortcuts(); });
    // The combo box chose its first entry while items were added, before this connection existed,
    // so category 0 is filled here directly.
    FillCommandList(m_pCommandList, *m_pFrame, categories, 0);
    m_pCommandList->setCurrentRow(0);

    auto* grid = new QGridLayout(this);
    auto* categoryLabel = new QLabel(CustomizeText(kCategoriesLabel), this);
    categoryLabel->setBuddy(categoryBox);
    auto* commandsLabel = new QLabel(CustomizeText(kCommandsLabel), this);
    commandsLabel->setBuddy(m_pCommandList);
    auto* currentLabel = new QLabel(CustomizeText(kCurrentKeysLabel), this);
    currentLabel->setBuddy(m_pCurrentKeys);
    auto* newLabel = new QLabel(CustomizeText(kNewKeyLabel), this);
    newLabel->setBuddy(m_pNewKey);
    auto* commands = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{categoryLabel, categoryBox, commandsLabel, m_pCommandList}) {
        commands->addWidget(widget);
    }
    auto* keys = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{currentLabel, m_pCurrentKeys, newLabel, m_pNewKey, m_pAssignedTo}) {
        keys->addWidget(widget);
    }
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pAssign, m_pRemoveKey, resetAll}) buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(commands, 0, 0);
    grid->addLayout(keys, 0, 1);
    grid->addLayout(buttons, 0, 2);
    // Sets the labels and buttons once even if no signal above called Refresh.
    Refresh();
}

int KeyboardPage::SelectedCommand() const {
    QListWidgetItem* item = m_pCommandList->currentItem();
    // 0 when nothing is selected; Refresh and the button handlers treat 0 as no command.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void KeyboardPage::Refresh() {
    const int command = SelectedCommand();
    const int keyRow = m_pCurrentKeys->currentRow();
    {
        QSignalBlocker block(m_pCurrentKeys);
        m_pCurrentKeys->clear();
        if (command != 0) {
            for (const QKeySequence& key : m_pFrame->GetCommandAction(command)->shortcuts()) {
                m_pCurrentKeys->addItem(key.toString(QKeySequence::NativeText));
            }
        }
        // Keeps the previous row if it still exists, otherwise the last: row 2 with 2 keys left
        // becomes row 1. With no keys, count - 1 is -1 and no row is selected.
        m_pCurrentKeys->setCurrentRow(std::min(keyRow, m_pCurrentKeys->count() - 1));
    }
    const QKeySequence key = m_pNewKey->keySequence();
    const int owner = key.isEmpty() ? 0 : CommandOfShortcut(key);
    m_pAssignedTo->setText(owner ? CustomizeText(kAssignedToLabel).arg(CommandLabel(*m_pFrame, owner)) : CustomizeText(kUnassignedLabel));
    // Disabled when the typed key already belongs to the selected command, where assigning it
    // again would change nothing.
    m_pAssign->setEnabled(command != 0 && !key.isEmpty() && owner != command);
    m_pRemoveKey->setEnabled(command != 0 && m_pCurrentKeys->currentItem() != nullptr);
}

ShortcutTable KeyboardPage::ReadShortcuts() const {
    ShortcutTable table;
    // Rebuilt from the actions on each call, so it reflects keys changed anywhere, including by
    // ResetAllShortcuts.
    for (QAction* action : m_pFrame->Actions().Actions()) table.Add(CommandRouter::CommandId(action), action->shortcuts());
    return table;
}

int KeyboardPage::CommandOfShortcut(const QKeySequence& key) const { return ReadShortcuts().CommandOf(key); }

bool KeyboardPage::AssignShortcut(int commandId, const QKeySequence& key) {
    ShortcutTable table = ReadShortcuts();
    // Each id Assign returns has its action's keys rewritten from the table; per the dialog's
    // header this covers the command the key was taken from as well as commandId.
    const std::vector<int> changed = table.Assign(commandId, key);
    if (changed.empty()) return false;
    for (int id : changed) m_pFrame->GetCommandAction(id)->setShortcuts(table.Keys(id));
    Refresh();
    return true;
}

bool KeyboardPage::RemoveShortcut(int commandId, const QKeySequence& key) {
    ShortcutTable table = ReadShortcuts();
    // A removal changes only this one command's action.
    if (!table.Remove(commandId, key)) return false;
    m_pFrame->GetCommandAction(commandId)->setShortcuts(table.Keys(commandId));
    Refresh();
    return true;
}

void KeyboardPage::ResetAllShortcuts() {
    for (QAction* action : m_pFrame->Actions().Actions()) {
        // Every action returns to the frame's default keys, including those the user never
        // changed; Refresh runs once, after all of them.
        action->setShortcuts(m_pFrame->GetDefaultShortcuts(CommandRouter::CommandId(action)));
    }
    Refresh();
}
