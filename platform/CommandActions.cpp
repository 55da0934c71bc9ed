/*
 * Keeps one QAction per command id, made lazily by Action from the menu, string and accelerator
 * resources, and fills menus, menu bars and toolbar images with those same actions. Triggering an
 * action goes through Run to the router. UpdateStates pulls each action's enabled, checked and
 * radio state from the router, and the constructor, RefreshOnShow and Run arrange that refresh on
 * focus changes, on idle, on show and after each command.
 */
#include "platform/CommandActions.h"

#include "platform/CommandRouter.h"
#include "platform/ResourceLookup.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

CommandActions::CommandActions(const CommandRouter& router, QWidget* window)
    : QObject(window), m_Router(router), m_pWindow(window), m_pRadioGroup(new QActionGroup(this)) {
    // None marked is a valid state (a stored style that no item carries).
    m_pRadioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateStates(); });
    // Idle: the event loop is about to wait for the next event. A refresh that changes
    // nothing posts nothing, so this does not keep the loop awake.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { UpdateStates(); });
    }
}

CommandActions::~CommandActions() = default;

QAction* CommandActions::Action(int id) {
    if (QAction* existing = Find(id)) return existing;
    const QString prompt = LoadResourceString(id);
    const MenuItem* item = FindMenuItem(id);
    // The keys a menu item shows are those its command has now, which the keyboard page may
    // change: the resource's own "\tCtrl+N" is left out, and menus show the action's shortcut.
    QString label = item ? QString::fromUtf8(item->text).section(u'\t', 0, 0) : TooltipPart(prompt);
    // Falls back to the prompt part when neither the menu text nor the tooltip gives a label.
    if (label.isEmpty()) label = PromptPart(prompt);

    // The window, not the registry, owns the action.
    auto* action = new QAction(label, m_pWindow);
    action->setShortcutVisibleInContextMenu(true);
    CommandRouter::SetCommandId(action, id);
    action->setStatusTip(PromptPart(prompt));
    const QString tooltip = TooltipPart(prompt);
    if (!tooltip.isEmpty()) action->setToolTip(tooltip);
    action->setShortcutContext(Qt::WindowShortcut);
    // The resource's grayed flag only sets the first state; UpdateStates replaces it at the next
    // refresh.
    action->setEnabled(!(item && item->grayed));
    connect(action, &QAction::triggered, this, [this, id] { Run(id); });
    m_pWindow->addAction(action);
    // Cached here, so later calls for the same id return this action.
    m_Actions.emplace(id, action);
    return action;
}

QAction* CommandActions::Find(int id) const {
    const auto found = m_Actions.find(id);
    return found == m_Actions.end() ? nullptr : found->second;
}

QList<QAction*> CommandActions::Actions() const {
    QList<QAction*> actions;
    for (const auto& [id, action] : m_Actions) actions.append(action);
    return actions;
}

bool CommandActions::LoadAccelerators(int tableId) {
    const AcceleratorResource* table = FindAcceleratorResource(tableId);
    if (!table) return false;
    std::map<int, QList<QKeySequence>> keysByCommand;
    // Grouped per command, so each command gets all its keys at once, in table order, added to any
    // shortcuts it already has.
    for (const AcceleratorEntry& entry : table->entries) keysByCommand[entry.command].append(QKeySequence(entry.keys));
    for (const auto& [id, keys] : keysByCommand) {
        QAction* action = Action(id);
        action->setShortcuts(action->shortcuts() + keys);
    }
    return true;
}

bool CommandActions::LoadToolbarImages(int toolbarId, int bitmapId) {
    const ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    const std::vector<QImage> images = ToolbarButtonImages(toolbarId, bitmapId);
    if (!toolbar || images.empty()) return false;
    std::size_t next = 0;
    // Images go in order to the non-zero buttons; e.g. buttons 1, 0, 2, 3 with two images give
    // button 1 the first image, button 2 the second, and button 3 none.
    for (const int id : toolbar->buttons) {
        if (id == 0) continue;
        if (next == images.size()) break;
        Action(id)->setIcon(QIcon(QPixmap::fromImage(images[next++])));
    }
    return true;
}

void CommandActions::FillMenuBar(QMenuBar* bar, const MenuResource& resource) {
    // Top-level separators are skipped; only popups and commands reach the bar.
    for (const MenuItem& item : resource.items) {
        if (item.kind == MenuItem::Kind::Popup) {
            bar->addMenu(CreatePopupMenu(item, bar));
        } else if (item.kind == MenuItem::Kind::Command) {
            bar->addAction(Action(item.id));
        }
    }
}

QMenu* CommandActions::CreatePopupMenu(const MenuItem& popup, QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8(popup.text), parent);
    AddMenuItems(menu, popup.items);
    RefreshOnShow(menu);
    return menu;
}

void CommandActions::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(CreatePopupMenu(item, menu));
            break;
        case MenuItem::Kind::Command:
            menu->addAction(Action(item.id));
            break;
        }
    }
}

void CommandActions::RefreshOnShow(QWidget* widget) {
    // A menu takes its size from its items before it shows, so refresh before that.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        connect(menu, &QMenu::aboutToShow, this, &CommandActions::UpdateStates);
    } else {
        widget->installEventFilter(this);
    }
}

bool CommandActions::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base result, so the show event still reaches the widget.
    if (event->type() == QEvent::Show) UpdateStates();
    return QObject::eventFilter(watched, event);
}

void CommandActions::UpdateStates() {
    for (const auto& [id, action] : m_Actions) {
        const CCmdUI state = m_Router.QueryState(id);
        action->setEnabled(state.m_bEnabled);
        // When the handler set neither a check nor a radio mark, the action keeps the checkable
        // state and group it already had.
        if (!state.m_bCheckSet) continue;
        // The action joins the exclusive group before it is checked, so checking a radio item
        // unchecks the others in the group.
        action->setActionGroup(state.m_bRadio ? m_pRadioGroup : nullptr);
        action->setCheckable(true);
        action->setChecked(state.m_bChecked);
    }
}

void CommandActions::Run(int id) {
    QPointer<CommandActions> alive(this);
    m_Router.Execute(id);
    // The command may have closed the window that owns the registry.
    if (alive) UpdateStates();
}
