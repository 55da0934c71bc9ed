#include "platform/bars/ToolBarsCustomizeDialog.h"

#include "platform/CommandRouter.h"
#include "platform/ContextMenuManager.h"
#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/bars/ToolBar.h"
#include "platform/WinAppEx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void CollectCommands(const std::vector<MenuItem>& items, std::vector<int>& commands) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Popup) CollectCommands(item.items, commands);
        // The placeholder of the bar list and the recent-file slot are not commands to place.
        if (item.kind == MenuItem::Kind::Command && item.id != ID_VIEW_TOOLBAR && item.id != ID_FILE_MRU_FILE1 &&
            std::find(commands.begin(), commands.end(), item.id) == commands.end()) {
            commands.push_back(item.id);
        }
    }
}

// The command list of the Commands page: its items drag onto toolbars as new buttons, and a
// toolbar button dropped on it leaves its bar.
class CommandList : public QListWidget {
    Q_OBJECT

public:
    explicit CommandList(CFrameWndEx* frame) : m_pFrame(frame) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    QStringList mimeTypes() const override { return {CMFCToolBar::ButtonMimeType()}; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) return nullptr;
        return CMFCToolBar::CreateButtonMimeData(items.front()->data(Qt::UserRole).toInt(), 0, -1);
    }
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFromBar(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFromBar(event); }
    void dropEvent(QDropEvent* event) override {
        int command = 0, bar = 0, index = -1;
        if (!CMFCToolBar::ReadButtonMimeData(event->mimeData(), command, bar, index) || bar == 0) return;
        event->setDropAction(Qt::MoveAction);
        event->accept();
        QPointer<CMFCToolBar> source = m_pFrame->FindToolBar(bar);
        QMetaObject::invokeMethod(this, [source, index] {
            if (source) source->RemoveButton(index);
        }, Qt::QueuedConnection);
    }

private:
    void AcceptFromBar(QDragMoveEvent* event) {
        int command = 0, bar = 0, index = -1;
        if (CMFCToolBar::ReadButtonMimeData(event->mimeData(), command, bar, index) && bar != 0) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    CFrameWndEx* m_pFrame;
};

}  // namespace

CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog(CFrameWndEx* frame, bool autoSetFromMenus, unsigned flags)
    : QDialog(frame), m_pFrame(frame), m_dwFlags(flags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(kCustomizeTitle));
    if (flags & AFX_CUSTOMIZE_NOHELP) setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (autoSetFromMenus) CollectCategories();

    m_pPages = new QTabWidget(this);
    m_pPages->addTab(CreateCommandsPage(), Text(kCommandsPage));
    m_pPages->addTab(CreateToolbarsPage(), Text(kToolbarsPage));
    m_pPages->addTab(CreateKeyboardPage(), Text(kKeyboardPage));
    m_pPages->addTab(CreateMenuPage(), Text(kMenuPage));
    m_pPages->addTab(CreateOptionsPage(), Text(kOptionsPage));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Text(kCustomizeClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPages);
    layout->addWidget(buttons);
    resize(560, 420);
    CMFCToolBar::SetCustomizeMode(true);
}

CMFCToolBarsCustomizeDialog::~CMFCToolBarsCustomizeDialog() { CMFCToolBar::SetCustomizeMode(false); }

void CMFCToolBarsCustomizeDialog::EnableUserDefinedToolbars(bool enable) {
    m_bUserToolbars = enable;
    RefreshToolbarButtons();
}

bool CMFCToolBarsCustomizeDialog::Create() {
    RefreshToolbarList();
    show();
    raise();
    activateWindow();
    return true;
}

void CMFCToolBarsCustomizeDialog::CollectCategories() {
    const MenuResource* menu = FindMenuResource(m_pFrame->GetMenuResourceId());
    if (!menu) return;
    Category all{Text(kAllCommandsCategory), {}};
    for (const MenuItem& item : menu->items) {
        if (item.kind != MenuItem::Kind::Popup) continue;
        Category category{PlainCommandLabel(QString::fromUtf8(item.text)), {}};
        CollectCommands(item.items, category.commands);
        if (category.commands.empty()) continue;
        for (int id : category.commands) {
            if (std::find(all.commands.begin(), all.commands.end(), id) == all.commands.end()) all.commands.push_back(id);
        }
        m_Categories.push_back(std::move(category));
    }
    m_Categories.push_back(std::move(all));
}

QString CMFCToolBarsCustomizeDialog::CommandLabel(int commandId) const {
    return PlainCommandLabel(m_pFrame->GetCommandAction(commandId)->text());
}

void CMFCToolBarsCustomizeDialog::FillCommandList(QListWidget* list, int category) const {
    list->clear();
    if (category < 0 || category >= static_cast<int>(m_Categories.size())) return;
    for (int id : m_Categories[static_cast<size_t>(category)].commands) {
        auto* item = new QListWidgetItem(m_pFrame->GetCommandAction(id)->icon(), CommandLabel(id), list);
        item->setData(Qt::UserRole, id);
    }
}

QWidget* CMFCToolBarsCustomizeDialog::CreateCommandsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("commandsPage"));
    auto* categories = new QListWidget(page);
    categories->setObjectName(QStringLiteral("categoryList"));
    for (const Category& category : m_Categories) categories->addItem(category.name);
    m_pCommandList = new CommandList(m_pFrame);
    m_pCommandList->setParent(page);
    m_pCommandList->setObjectName(QStringLiteral("commandList"));
    m_pDescription = new QLabel(page);
    m_pDescription->setWordWrap(true);
    connect(categories, &QListWidget::currentRowChanged, this, [this](int row) { FillCommandList(m_pCommandList, row); });
    connect(m_pCommandList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        const QString tip = item ? m_pFrame->GetCommandAction(item->data(Qt::UserRole).toInt())->statusTip() : QString();
        m_pDescription->setText(Text(kDescriptionLabel) + u' ' + tip);
    });
    if (!m_Categories.empty()) categories->setCurrentRow(0);

    auto* hint = new QLabel(Text(kCommandsHint), page);
    hint->setWordWrap(true);
    auto* grid = new QGridLayout(page);
    auto* categoriesLabel = new QLabel(Text(kCategoriesLabel), page);
    categoriesLabel->setBuddy(categories);
    auto* commandsLabel = new QLabel(Text(kCommandsLabel), page);
    commandsLabel->setBuddy(m_pCommandList);
    grid->addWidget(hint, 0, 0, 1, 2);
    grid->addWidget(categoriesLabel, 1, 0);
    grid->addWidget(commandsLabel, 1, 1);
    grid->addWidget(categories, 2, 0);
    grid->addWidget(m_pCommandList, 2, 1);
    grid->addWidget(m_pDescription, 3, 0, 1, 2);
    grid->setColumnStretch(1, 2);
    return page;
}

QWidget* CMFCToolBarsCustomizeDialog::CreateToolbarsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("toolbarsPage"));
    m_pToolbarList = new QListWidget(page);
    m_pToolbarList->setObjectName(QStringLiteral("toolbarList"));
    connect(m_pToolbarList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (CMFCToolBar* bar = m_pFrame->FindToolBar(item->data(Qt::UserRole).toInt())) {
            bar->setVisible(item->checkState() == Qt::Checked);
        }
    });
    connect(m_pToolbarList, &QListWidget::currentRowChanged, this, [this] { RefreshToolbarButtons(); });

    m_pNew = new QPushButton(Text(kNewToolbar), page);
    m_pNew->setObjectName(QStringLiteral("newToolbar"));
    m_pRename = new QPushButton(Text(kRenameToolbar), page);
    m_pRename->setObjectName(QStringLiteral("renameToolbar"));
    m_pDelete = new QPushButton(Text(kDeleteToolbar), page);
    m_pDelete->setObjectName(QStringLiteral("deleteToolbar"));
    m_pReset = new QPushButton(Text(kResetToolbar), page);
    m_pReset->setObjectName(QStringLiteral("resetToolbar"));

    connect(m_pNew, &QPushButton::clicked, this, [this] {
        int number = 1;
        while (number <= m_pFrame->GetUserToolbarLimit() &&
               std::ranges::any_of(m_pFrame->GetToolBars(), [&](CMFCToolBar* bar) {
                   return bar->windowTitle() == Text(kDefaultToolbarName).arg(number);
               })) {
            ++number;
        }
        bool ok = false;
        const QString name = QInputDialog::getText(this, Text(kNewToolbarTitle), Text(kToolbarNamePrompt),
                                                   QLineEdit::Normal, Text(kDefaultToolbarName).arg(number), &ok);
        if (ok && !name.trimmed().isEmpty()) CreateUserToolbar(name.trimmed());
    });
    connect(m_pRename, &QPushButton::clicked, this, [this] {
        CMFCToolBar* bar = SelectedToolbar();
        if (!bar) return;
        bool ok = false;
        const QString name = QInputDialog::getText(this, Text(kRenameToolbarTitle), Text(kToolbarNamePrompt),
                                                   QLineEdit::Normal, bar->windowTitle(), &ok);
        if (ok && !name.trimmed().isEmpty()) RenameUserToolbar(bar, name.trimmed());
    });
    connect(m_pDelete, &QPushButton::clicked, this, [this] {
        CMFCToolBar* bar = SelectedToolbar();
        if (!bar) return;
        const auto answer = QMessageBox::question(this, windowTitle(), Text(kDeleteToolbarQuestion).arg(bar->windowTitle()));
        if (answer == QMessageBox::Yes) DeleteUserToolbar(bar);
    });
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        if (CMFCToolBar* bar = SelectedToolbar()) bar->ResetToDefault();
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pNew, m_pRename, m_pDelete, m_pReset}) buttons->addWidget(button);
    buttons->addStretch();
    auto* label = new QLabel(Text(kToolbarsLabel), page);
    label->setBuddy(m_pToolbarList);
    auto* grid = new QGridLayout(page);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pToolbarList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    RefreshToolbarList();
    return page;
}

void CMFCToolBarsCustomizeDialog::RefreshToolbarList() {
    if (!m_pToolbarList) return;
    const int selected = SelectedToolbar() ? SelectedToolbar()->GetDlgCtrlID() : 0;
    QSignalBlocker block(m_pToolbarList);
    m_pToolbarList->clear();
    for (CMFCToolBar* bar : m_pFrame->GetToolBars()) {
        // The menu bar always shows.
        if (!bar->toggleViewAction()->isVisible()) continue;
        auto* item = new QListWidgetItem(bar->windowTitle(), m_pToolbarList);
        item->setData(Qt::UserRole, bar->GetDlgCtrlID());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isVisibleTo(m_pFrame) || bar->isVisible() ? Qt::Checked : Qt::Unchecked);
        if (bar->GetDlgCtrlID() == selected) m_pToolbarList->setCurrentItem(item);
    }
    if (!m_pToolbarList->currentItem() && m_pToolbarList->count() > 0) m_pToolbarList->setCurrentRow(0);
    block.unblock();
    RefreshToolbarButtons();
}

void CMFCToolBarsCustomizeDialog::RefreshToolbarButtons() {
    if (!m_pNew) return;
    CMFCToolBar* bar = SelectedToolbar();
    const bool user = m_pFrame->IsUserToolBar(bar);
    m_pNew->setEnabled(m_bUserToolbars);
    m_pRename->setEnabled(m_bUserToolbars && user);
    m_pDelete->setEnabled(m_bUserToolbars && user);
    m_pReset->setEnabled(bar && !user && !bar->GetDefaultButtons().empty());
}

CMFCToolBar* CMFCToolBarsCustomizeDialog::SelectedToolbar() const {
    QListWidgetItem* item = m_pToolbarList ? m_pToolbarList->currentItem() : nullptr;
    return item ? m_pFrame->FindToolBar(item->data(Qt::UserRole).toInt()) : nullptr;
}

CMFCToolBar* CMFCToolBarsCustomizeDialog::CreateUserToolbar(const QString& name) {
    if (!m_bUserToolbars) return nullptr;
    CMFCToolBar* bar = m_pFrame->OnToolbarCreateNew(name);
    RefreshToolbarList();
    if (bar) {
        for (int row = 0; row < m_pToolbarList->count(); ++row) {
            if (m_pToolbarList->item(row)->data(Qt::UserRole).toInt() == bar->GetDlgCtrlID()) m_pToolbarList->setCurrentRow(row);
        }
    }
    return bar;
}

bool CMFCToolBarsCustomizeDialog::RenameUserToolbar(CMFCToolBar* bar, const QString& name) {
    if (!m_bUserToolbars || !m_pFrame->IsUserToolBar(bar) || name.trimmed().isEmpty()) return false;
    bar->setWindowTitle(name);
    RefreshToolbarList();
    return true;
}

bool CMFCToolBarsCustomizeDialog::DeleteUserToolbar(CMFCToolBar* bar) {
    if (!m_bUserToolbars || !m_pFrame->DeleteToolBar(bar)) return false;
    RefreshToolbarList();
    return true;
}

QWidget* CMFCToolBarsCustomizeDialog::CreateKeyboardPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("keyboardPage"));
    auto* categories = new QComboBox(page);
    categories->setObjectName(QStringLiteral("keyboardCategory"));
    for (const Category& category : m_Categories) categories->addItem(category.name);
    m_pKeyCommandList = new QListWidget(page);
    m_pKeyCommandList->setObjectName(QStringLiteral("keyboardCommands"));
    m_pCurrentKeys = new QListWidget(page);
    m_pCurrentKeys->setObjectName(QStringLiteral("currentKeys"));
    m_pNewKey = new QKeySequenceEdit(page);
    m_pNewKey->setObjectName(QStringLiteral("newKey"));
    m_pAssignedTo = new QLabel(page);
    m_pAssign = new QPushButton(Text(kAssignKey), page);
    m_pAssign->setObjectName(QStringLiteral("assignKey"));
    m_pRemoveKey = new QPushButton(Text(kRemoveKey), page);
    m_pRemoveKey->setObjectName(QStringLiteral("removeKey"));
    auto* resetAll = new QPushButton(Text(kResetAllKeys), page);
    resetAll->setObjectName(QStringLiteral("resetAllKeys"));

    connect(categories, &QComboBox::currentIndexChanged, this, [this](int index) {
        FillCommandList(m_pKeyCommandList, index);
        m_pKeyCommandList->setCurrentRow(0);
    });
    connect(m_pKeyCommandList, &QListWidget::currentRowChanged, this, [this] { RefreshKeys(); });
    connect(m_pCurrentKeys, &QListWidget::currentRowChanged, this, [this] { RefreshKeys(); });
    connect(m_pNewKey, &QKeySequenceEdit::keySequenceChanged, this, [this] { RefreshKeys(); });
    connect(m_pAssign, &QPushButton::clicked, this, [this] {
        if (AssignShortcut(SelectedKeyboardCommand(), m_pNewKey->keySequence())) m_pNewKey->clear();
    });
    connect(m_pRemoveKey, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* item = m_pCurrentKeys->currentItem()) {
            RemoveShortcut(SelectedKeyboardCommand(), QKeySequence(item->text(), QKeySequence::NativeText));
        }
    });
    connect(resetAll, &QPushButton::clicked, this, [this] { ResetAllShortcuts(); });
    FillCommandList(m_pKeyCommandList, 0);
    m_pKeyCommandList->setCurrentRow(0);

    auto* grid = new QGridLayout(page);
    auto* categoryLabel = new QLabel(Text(kCategoriesLabel), page);
    categoryLabel->setBuddy(categories);
    auto* commandsLabel = new QLabel(Text(kCommandsLabel), page);
    commandsLabel->setBuddy(m_pKeyCommandList);
    auto* currentLabel = new QLabel(Text(kCurrentKeysLabel), page);
    currentLabel->setBuddy(m_pCurrentKeys);
    auto* newLabel = new QLabel(Text(kNewKeyLabel), page);
    newLabel->setBuddy(m_pNewKey);
    auto* commands = new QVBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{categoryLabel, categories, commandsLabel, m_pKeyCommandList}) {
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
    RefreshKeys();
    return page;
}

int CMFCToolBarsCustomizeDialog::SelectedKeyboardCommand() const {
    QListWidgetItem* item = m_pKeyCommandList ? m_pKeyCommandList->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void CMFCToolBarsCustomizeDialog::RefreshKeys() {
    if (!m_pCurrentKeys) return;
    const int command = SelectedKeyboardCommand();
    const int keyRow = m_pCurrentKeys->currentRow();
    {
        QSignalBlocker block(m_pCurrentKeys);
        m_pCurrentKeys->clear();
        if (command != 0) {
            for (const QKeySequence& key : m_pFrame->GetCommandAction(command)->shortcuts()) {
                m_pCurrentKeys->addItem(key.toString(QKeySequence::NativeText));
            }
        }
        m_pCurrentKeys->setCurrentRow(std::min(keyRow, m_pCurrentKeys->count() - 1));
    }
    const QKeySequence key = m_pNewKey->keySequence();
    const int owner = key.isEmpty() ? 0 : CommandOfShortcut(key);
    m_pAssignedTo->setText(owner ? Text(kAssignedToLabel).arg(CommandLabel(owner)) : Text(kUnassignedLabel));
    m_pAssign->setEnabled(command != 0 && !key.isEmpty() && owner != command);
    m_pRemoveKey->setEnabled(command != 0 && m_pCurrentKeys->currentItem() != nullptr);
}

int CMFCToolBarsCustomizeDialog::CommandOfShortcut(const QKeySequence& key) const {
    for (QAction* action : m_pFrame->Actions().Actions()) {
        if (action->shortcuts().contains(key)) return CommandRouter::CommandId(action);
    }
    return 0;
}

bool CMFCToolBarsCustomizeDialog::AssignShortcut(int commandId, const QKeySequence& key) {
    if (commandId == 0 || key.isEmpty()) return false;
    if (const int owner = CommandOfShortcut(key); owner != 0) {
        if (owner == commandId) return false;
        QAction* previous = m_pFrame->GetCommandAction(owner);
        QList<QKeySequence> keys = previous->shortcuts();
        keys.removeAll(key);
        previous->setShortcuts(keys);
    }
    QAction* action = m_pFrame->GetCommandAction(commandId);
    action->setShortcuts(action->shortcuts() << key);
    RefreshKeys();
    return true;
}

bool CMFCToolBarsCustomizeDialog::RemoveShortcut(int commandId, const QKeySequence& key) {
    if (commandId == 0) return false;
    QAction* action = m_pFrame->GetCommandAction(commandId);
    QList<QKeySequence> keys = action->shortcuts();
    if (keys.removeAll(key) == 0) return false;
    action->setShortcuts(keys);
    RefreshKeys();
    return true;
}

void CMFCToolBarsCustomizeDialog::ResetAllShortcuts() {
    for (QAction* action : m_pFrame->Actions().Actions()) {
        action->setShortcuts(m_pFrame->GetDefaultShortcuts(CommandRouter::CommandId(action)));
    }
    RefreshKeys();
}

QWidget* CMFCToolBarsCustomizeDialog::CreateMenuPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("menuPage"));
    auto* menus = new QComboBox(page);
    menus->setObjectName(QStringLiteral("contextMenus"));
    auto* items = new QListWidget(page);
    items->setObjectName(QStringLiteral("contextMenuItems"));
    const CContextMenuManager* manager = CWinAppEx::Get() ? CWinAppEx::Get()->GetContextMenuManager() : nullptr;
    if (manager) {
        for (const auto& [name, id] : manager->GetMenus()) menus->addItem(name, id);
    }
    connect(menus, &QComboBox::currentIndexChanged, this, [this, menus, items](int index) {
        items->clear();
        const MenuResource* menu = FindMenuResource(menus->itemData(index).toInt());
        if (!menu || menu->items.empty()) return;
        for (const MenuItem& item : menu->items.front().items) {
            if (item.kind == MenuItem::Kind::Separator) {
                items->addItem(QStringLiteral("────────"));
            } else if (item.kind == MenuItem::Kind::Command) {
                items->addItem(new QListWidgetItem(m_pFrame->GetCommandAction(item.id)->icon(), CommandLabel(item.id)));
            }
        }
    });
    if (menus->count() > 0) emit menus->currentIndexChanged(0);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(Text(kContextMenusLabel), page);
    label->setBuddy(menus);
    layout->addWidget(label);
    layout->addWidget(menus);
    layout->addWidget(new QLabel(Text(kContextMenuItemsLabel), page));
    layout->addWidget(items);
    return page;
}

QWidget* CMFCToolBarsCustomizeDialog::CreateOptionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("optionsPage"));
    auto* layout = new QVBoxLayout(page);
    if (m_dwFlags & AFX_CUSTOMIZE_TEXT_LABELS) {
        auto* labels = new QCheckBox(Text(kTextLabelsOption), page);
        labels->setObjectName(QStringLiteral("textLabels"));
        labels->setChecked(m_pFrame->GetTextLabels());
        connect(labels, &QCheckBox::toggled, this, [this](bool on) { m_pFrame->SetTextLabels(on); });
        layout->addWidget(labels);
    }
    if (m_dwFlags & AFX_CUSTOMIZE_MENU_ANIMATIONS) {
        auto* animations = new QCheckBox(Text(kMenuAnimationsOption), page);
        animations->setObjectName(QStringLiteral("menuAnimations"));
        animations->setChecked(m_pFrame->GetMenuAnimations());
        connect(animations, &QCheckBox::toggled, this, [this](bool on) { m_pFrame->SetMenuAnimations(on); });
        layout->addWidget(animations);
    }
    layout->addStretch();
    return page;
}

#include "ToolBarsCustomizeDialog.moc"
