/*
 * Manages the main window's toolbars, dockable panes and status bar. It finds them by control id,
 * toggles and docks them, lists them in the pane menu, keeps user toolbars in a reserved id range,
 * and saves and restores the whole workspace. Toolbars come from the window's direct children,
 * sorted by id. Changes to bars go through ScheduleSaveState, and SaveState writes only a state
 * that differs from the last one read or written. LoadState records the actions' keys as defaults
 * before applying stored ones, so the actions must exist by then.
 */
#include "platform/bars/BarManager.h"

#include "platform/CmdUI.h"
#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "platform/FrameworkTexts.h"
#include "platform/MessageBoxes.h"
#include "platform/ResourceLookup.h"
#include "platform/SettingsStore.h"
#include "platform/StandardIds.h"
#include "platform/bars/DockablePane.h"
#include "platform/bars/ToolBar.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>

namespace {

// Shown, a pane also comes to the front of the panes it is tabbed with.
void ShowPane(CDockablePane* pane, bool on) {
    pane->setVisible(on);
    if (on) pane->raise();
}

Qt::ToolBarArea AreaOfStyle(unsigned style) {
    // Only the alignment bits count; a style with none of bottom, left or right alone docks at the
    // top.
    if ((style & CBRS_ALIGN_ANY) == CBRS_ALIGN_BOTTOM) return Qt::BottomToolBarArea;
    if ((style & CBRS_ALIGN_ANY) == CBRS_ALIGN_LEFT) return Qt::LeftToolBarArea;
    if ((style & CBRS_ALIGN_ANY) == CBRS_ALIGN_RIGHT) return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

}  // namespace

BarManager::BarManager(QMainWindow& window, ToolBarHost& host, CommandActions& actions, const CommandRouter& router)
    : m_Window(window), m_Host(host), m_Actions(actions), m_Router(router) {
    m_SaveStateTimer.setSingleShot(true);
    m_SaveStateTimer.setInterval(kSaveStateDelayMs);
    // The timer is also the connection's context, so the connection ends with it; SaveState stops
    // the timer, so a direct save cancels a pending one.
    QObject::connect(&m_SaveStateTimer, &QTimer::timeout, &m_SaveStateTimer, [this] { SaveState(); });
}

// LoadState hands this test to ReadWorkspace for the command ids it reads.
bool BarManager::IsKnownCommand(int id) const { return FindMenuItem(id) || m_Actions.Find(id); }

CMFCToolBar* BarManager::FindToolBar(int id) const {
    for (CMFCToolBar* bar : GetToolBars()) {
        if (bar->GetDlgCtrlID() == id) return bar;
    }
    return nullptr;
}

std::vector<CMFCToolBar*> BarManager::GetToolBars() const {
    std::vector<CMFCToolBar*> bars;
    // Only direct children of the window count; sorting by control id keeps lists and saves in a
    // stable order.
    for (CMFCToolBar* bar : m_Window.findChildren<CMFCToolBar*>(QString(), Qt::FindDirectChildrenOnly)) bars.push_back(bar);
    std::sort(bars.begin(), bars.end(), [](CMFCToolBar* a, CMFCToolBar* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return bars;
}

void BarManager::ToggleBar(int id) {
    auto* status = m_Window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // The status bar is matched first, then a toolbar, then a pane; an unknown id does nothing.
    if (id == AFX_IDW_STATUS_BAR && status) {
        status->setVisible(!status->isVisible());
    } else if (CMFCToolBar* bar = FindToolBar(id)) {
        bar->setVisible(!bar->isVisible());
    } else if (CDockablePane* pane = FindDockablePane(id)) {
        pane->setVisible(!pane->isVisible());
        if (pane->isVisible()) pane->raise();
    }
}

void BarManager::UpdateBarCommand(CCmdUI& state) const {
    // Enabled only when a bar with that id exists, checked while it is visible, so the command's
    // menu item follows the bar.
    QWidget* bar = state.m_nID == AFX_IDW_STATUS_BAR
                       ? m_Window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)
                       : static_cast<QWidget*>(FindToolBar(state.m_nID));
    if (!bar) bar = FindDockablePane(state.m_nID);
    state.Enable(bar != nullptr);
    state.SetCheck(bar && bar->isVisible());
}

void BarManager::DockPane(CMFCToolBar* bar) {
    const Qt::ToolBarArea area = AreaOfStyle(bar->GetPaneStyle());
    // With no docking alignment enabled on the manager the bar is not added at all.
    if ((m_dwDockingAlignment & CBRS_ALIGN_ANY) == 0) return;
    // A row of its own, below (or beside) the bars already docked there.
    bool occupied = false;
    // The bar itself and floating bars do not count, so the first bar docked in an area gets no
    // break.
    for (CMFCToolBar* other : GetToolBars()) {
        if (other != bar && m_Window.toolBarArea(other) == area && !other->isFloating()) occupied = true;
    }
    if (occupied) m_Window.addToolBarBreak(area);
    m_Window.addToolBar(area, bar);
}

void BarManager::DockPane(CDockablePane* pane, Qt::DockWidgetArea area) { pane->DockIn(m_Window, area); }

std::vector<CDockablePane*> BarManager::GetDockablePanes() const { return CDockablePane::PanesOf(m_Window); }

CDockablePane* BarManager::FindDockablePane(int id) const {
    for (CDockablePane* pane : GetDockablePanes()) {
        if (pane->GetDlgCtrlID() == id) return pane;
    }
    return nullptr;
}

void BarManager::EnablePaneMenu(bool enable, int customizeCommand, const QString& label, int placeholderCommand) {
    m_bPaneMenu = enable;
    m_nPaneMenuCustomizeCommand = customizeCommand;
    m_strPaneMenuLabel = label;
    m_nPaneMenuPlaceholder = placeholderCommand;
    QList<QMenu*> menus;
    // Only the menus of the menu bar and toolbars that exist now are searched.
    if (QWidget* menu = m_Window.menuWidget()) menus = menu->findChildren<QMenu*>();
    for (CMFCToolBar* bar : GetToolBars()) menus += bar->findChildren<QMenu*>();
    for (QMenu* menu : menus) HookPlaceholderMenus(menu);
}

void BarManager::HookPlaceholderMenus(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        // The paneMenuHooked property hooks each menu once, at its first placeholder; later calls
        // and further placeholders in the same menu are skipped.
        if (CommandRouter::CommandId(action) != m_nPaneMenuPlaceholder || menu->property("paneMenuHooked").toBool()) continue;
        menu->setProperty("paneMenuHooked", true);
        // The placeholder stays hidden and only marks where the list goes.
        action->setVisible(false);
        QObject::connect(menu, &QMenu::aboutToShow, &m_Window, [this, menu, action] {
            // The list is made again each time, after the placeholder.
            for (QAction* old : menu->actions()) {
                // The items inserted last time are removed first, and those the menu owns deleted,
                // so repeated opening does not pile them up.
                if (old->property("paneMenuItem").toBool()) {
                    menu->removeAction(old);
                    if (old->parent() == menu) delete old;
                }
            }
            // Filled on a temporary menu whose actions are moved over; reparenting them to menu
            // keeps them alive when list is destroyed at the end of the lambda.
            QMenu list;
            FillPaneMenu(&list);
            const QList<QAction*> items = list.actions();
            QAction* before = nullptr;
            const QList<QAction*> current = menu->actions();
            const qsizetype at = current.indexOf(action);
            // Insertion goes before the action after the placeholder; when the placeholder is
            // last, before stays null and insertAction appends.
            if (at + 1 < current.size()) before = current[at + 1];
            for (QAction* item : items) {
                list.removeAction(item);
                if (item->parent() == &list) item->setParent(menu);
                item->setProperty("paneMenuItem", true);
                menu->insertAction(before, item);
            }
        });
    }
}

void BarManager::FillPaneMenu(QMenu* menu) {
    for (CMFCToolBar* bar : GetToolBars()) {
        QAction* toggle = bar->toggleViewAction();
        // Bars whose toggle action is hidden, those that cannot be hidden (see LoadState), are
        // left out.
        if (!toggle->isVisible()) continue;
        // The toggle belongs to the bar; the list gets an item of its own that follows it.
        auto* item = new QAction(bar->windowTitle(), menu);
        item->setCheckable(true);
        item->setChecked(bar->isVisible());
        // The check mark is read when the list is made, which happens each time the menu opens.
        QObject::connect(item, &QAction::triggered, bar, [bar](bool on) { bar->setVisible(on); });
        menu->addAction(item);
    }
    for (CDockablePane* pane : GetDockablePanes()) {
        auto* item = new QAction(pane->windowTitle(), menu);
        item->setCheckable(true);
        item->setChecked(pane->isVisible());
        QObject::connect(item, &QAction::triggered, pane, [pane](bool on) { ShowPane(pane, on); });
        menu->addAction(item);
    }
    menu->addSeparator();
    auto* customize = new QAction(m_strPaneMenuLabel, menu);
    const int command = m_nPaneMenuCustomizeCommand;
    // The command id is copied, so the item runs the customise command set when the list was made,
    // through the router.
    QObject::connect(customize, &QAction::triggered, &m_Window, [this, command] { m_Router.Execute(command); });
    menu->addAction(customize);
}

QMenu* BarManager::CreatePaneMenu() {
    // Null while the pane menu is disabled; the new menu is parented to the window.
    if (!m_bPaneMenu) return nullptr;
    auto* menu = new QMenu(&m_Window);
    FillPaneMenu(menu);
    return menu;
}

bool BarManager::InitUserToolbars(int firstId, int lastId) {
    // A reversed range is refused and the old range stays.
    if (firstId > lastId) return false;
    m_nFirstUserToolbarId = firstId;
    m_nLastUserToolbarId = lastId;
    return true;
}

CMFCToolBar* BarManager::CreateNewUserToolBar(const QString& name) {
    // The first free id is taken: with range 100 to 103 and bars 100 and 101, the new bar gets
    // 102; all taken shows the limit message.
    int id = m_nFirstUserToolbarId;
    while (id <= m_nLastUserToolbarId && FindToolBar(id)) ++id;
    if (id > m_nLastUserToolbarId) {
        ShowMessageBox(&m_Window, QString::fromUtf8(kTooManyToolbarsMessage).arg(GetUserToolbarLimit()),
                       QMessageBox::Information);
        return nullptr;
    }
    CMFCToolBar* bar = CreateUserToolBar(id, name);
    if (bar) bar->show();
    return bar;
}

CMFCToolBar* BarManager::CreateUserToolBar(int id, const QString& title) {
    // Owned by made until CreateEx succeeds, so a failed create destroys it.
    auto made = std::make_unique<CMFCToolBar>();
    if (!made->CreateEx(&m_Host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS, QMargins(), id)) {
        return nullptr;
    }
    // Made, the bar is a child of the window.
    CMFCToolBar* bar = made.release();
    bar->setWindowTitle(title);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    // Follows the manager's current text-label setting, like every other bar.
    bar->SetTextLabels(m_bTextLabels);
    m_Window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

CMFCToolBar* BarManager::GetUserToolBarByIndex(int index) const {
    // index counts only user toolbars, in id order: with ids 100 and 102 present, index 1 gives
    // bar 102.
    if (index < 0 || index >= GetUserToolbarLimit()) return nullptr;
    int seen = 0;
    for (CMFCToolBar* bar : GetToolBars()) {
        if (!IsUserToolBar(bar)) continue;
        if (seen++ == index) return bar;
    }
    return nullptr;
}

bool BarManager::IsUserToolBar(const CMFCToolBar* bar) const {
    return bar && bar->GetDlgCtrlID() >= m_nFirstUserToolbarId && bar->GetDlgCtrlID() <= m_nLastUserToolbarId;
}

bool BarManager::DeleteToolBar(CMFCToolBar* bar) {
    if (!IsUserToolBar(bar)) return false;
    // deleteLater waits for the event loop; detaching at once takes the bar out of GetToolBars,
    // which looks only at the window's children, so the coming save no longer sees it.
    m_Window.removeToolBar(bar);
    bar->deleteLater();
    bar->setParent(nullptr);
    ScheduleSaveState();
    return true;
}

void BarManager::SetTextLabels(bool on) {
    m_bTextLabels = on;
    for (CMFCToolBar* bar : GetToolBars()) bar->SetTextLabels(on);
    ScheduleSaveState();
}

void BarManager::SetMenuAnimations(bool on) {
    m_bMenuAnimations = on;
    // The menu effect is set for the whole application, not just this window.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, on);
    ScheduleSaveState();
}

QList<QKeySequence> BarManager::GetDefaultShortcuts(int commandId) const {
    // Commands without keys in the accelerator table may have their actions made later.
    const auto known = m_DefaultShortcuts.find(commandId);
    // A command with no recorded defaults has none, so any keys it has are saved as changed.
    return known == m_DefaultShortcuts.end() ? QList<QKeySequence>() : known->second;
}

void BarManager::SaveState() {
    // The whole state is gathered first, then compared with m_SavedState; an unchanged workspace
    // is not written.
    WorkspaceState state;
    state.layout = m_Window.saveState();
    for (CMFCToolBar* bar : GetToolBars()) {
        if (IsUserToolBar(bar)) {
            // User toolbars are stored whole, with id, title and buttons; standard bars store
            // buttons only when changed.
            state.userToolbars.push_back({bar->GetDlgCtrlID(), bar->windowTitle(), bar->GetButtons()});
        } else if (bar->IsChanged()) {
            state.barButtons[bar->GetDlgCtrlID()] = bar->GetButtons();
        }
    }
    for (QAction* action : m_Actions.Actions()) {
        const int id = CommandRouter::CommandId(action);
        // Only keys that differ from the defaults recorded by LoadState are stored.
        if (action->shortcuts() != GetDefaultShortcuts(id)) state.shortcuts[id] = action->shortcuts();
    }
    state.textLabels = m_bTextLabels;
    state.menuAnimations = m_bMenuAnimations;
    // Stopped even when nothing is written, so a scheduled save does not repeat this one.
    m_SaveStateTimer.stop();
    if (!m_pSettings || state == m_SavedState) return;
    WriteWorkspace(*m_pSettings, state);
    m_pSettings->sync();
    m_SavedState = std::move(state);
}

void BarManager::OnWindowEvent(QObject* watched, QEvent* event) {
    QWindow* window = m_Window.windowHandle();
    // The first exposure ends the watch set by WatchWindowExposure and queues the reshow until the
    // current event is done.
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        window->removeEventFilter(&m_Window);
        QMetaObject::invokeMethod(&m_Window, [this] { ShowFloatingBarsAgain(); }, Qt::QueuedConnection);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowTitleChange:
        // Only toolbar and dock-widget events schedule a save.
        if (qobject_cast<QToolBar*>(watched) || qobject_cast<QDockWidget*>(watched)) ScheduleSaveState();
        break;
    default:
        break;
    }
}

// try_emplace keeps the first keys recorded per command, so a second LoadState does not take
// stored keys for defaults.
bool BarManager::LoadState() {
    // The keys before any stored change: what the accelerator table gave.
    for (QAction* action : m_Actions.Actions()) m_DefaultShortcuts.try_emplace(CommandRouter::CommandId(action), action->shortcuts());

    if (!m_pSettings) return false;
    const std::optional<WorkspaceState> state = ReadWorkspace(
        *m_pSettings, m_nFirstUserToolbarId, m_nLastUserToolbarId, [this](int id) { return IsKnownCommand(id); });
    if (!state) return false;
    // Remembered as saved, so a later save writes only if something changed since.
    m_SavedState = state;

    for (const UserToolbarState& stored : state->userToolbars) {
        // A stored user toolbar whose id is already in use is skipped.
        if (FindToolBar(stored.id)) continue;
        if (CMFCToolBar* bar = CreateUserToolBar(stored.id, stored.title)) bar->SetButtons(stored.buttons);
    }
    for (const auto& [id, buttons] : state->barButtons) {
        // Stored buttons go only to standard bars; user toolbars got theirs above.
        if (CMFCToolBar* bar = FindToolBar(id); bar && !IsUserToolBar(bar)) bar->SetButtons(buttons);
    }
    for (const auto& [id, keys] : state->shortcuts) {
        m_Actions.Action(id)->setShortcuts(keys);
    }
    // These setters schedule a save, which writes only if the state now differs from m_SavedState.
    SetTextLabels(state->textLabels);
    SetMenuAnimations(state->menuAnimations);
    // An empty stored layout keeps the window's current one.
    if (!state->layout.isEmpty()) m_Window.restoreState(state->layout);

    // The menu bar cannot be hidden, and no bar floats where no screen shows it.
    for (CMFCToolBar* bar : GetToolBars()) {
        if (!bar->toggleViewAction()->isVisible()) bar->show();
        // A floating bar whose centre lies on no screen, for example after a monitor was removed,
        // is docked at the top.
        if (bar->isFloating() && !QGuiApplication::screenAt(bar->geometry().center())) {
            m_Window.addToolBar(Qt::TopToolBarArea, bar);
        }
    }
    for (CDockablePane* pane : GetDockablePanes()) {
        // A floating pane off every screen is docked back instead.
        if (pane->isFloating() && !QGuiApplication::screenAt(pane->geometry().center())) pane->setFloating(false);
    }
    return true;
}

// Without a native window handle nothing is watched, and floating bars are not shown again.
void BarManager::WatchWindowExposure() {
    // Floating bars wait for the window to be on the screen (see OnWindowEvent).
    if (QWindow* window = m_Window.windowHandle()) window->installEventFilter(&m_Window);
}

void BarManager::ShowFloatingBarsAgain() {
    // A bar or pane the stored layout floated was shown before the window, which then came
    // over it: shown again now, it comes over the window, and stays over it.
    std::vector<QWidget*> floating;
    // Only bars and panes that are both floating and visible are collected, before any is hidden.
    for (CMFCToolBar* bar : GetToolBars()) {
        if (bar->isFloating() && bar->isVisible()) floating.push_back(bar);
    }
    for (CDockablePane* pane : GetDockablePanes()) {
        if (pane->isFloating() && pane->isVisible()) floating.push_back(pane);
    }
    for (QWidget* window : floating) {
        // Mapped again: the window manager reads whose window it belongs to at that time only.
        window->hide();
        window->show();
    }
}
