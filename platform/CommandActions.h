#pragma once

#include "platform/ResourceTypes.h"

#include <QList>
#include <QObject>

#include <map>

class CommandRouter;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

// The one QAction of each command id. Menus, context menus, accelerators and toolbars all show
// the same action, so a command is enabled, checked or marked in one place:
// - its label is the text of the first menu item that carries the command (in the order of the
//   program's menu resources) up to its tab, or else the tooltip of its prompt string; menus,
//   context menus included, show beside it the first of the keys the command has now;
// - its status-bar prompt and its tooltip are the two parts of its string;
// - its shortcuts are the keys of the accelerator tables loaded into the registry;
// - its state comes from the router's update handlers. A radio item (CCmdUI::SetRadio) joins
//   one exclusive group, so that menus draw a radio mark rather than a check mark.
// States are refreshed whenever the user could see them: a menu or a bar about to show, after
// each command, when the focus moves, and when the event loop goes idle.
// Triggering an action runs its command through the router; a disabled command never runs.
class CommandActions : public QObject {
    Q_OBJECT

public:
    // window holds the actions, so that their shortcuts work anywhere in it. The router must
    // outlive the registry.
    CommandActions(const CommandRouter& router, QWidget* window);
    ~CommandActions() override;

    // The action of the command, made on first use.
    QAction* Action(int id);
    // The action of the command if it has been made; nullptr otherwise.
    QAction* Find(int id) const;
    // Every action made so far, in the order of their ids.
    QList<QAction*> Actions() const;

    // Gives each command of the table its keys (all entries of a command, in table order).
    // False when the table does not exist.
    bool LoadAccelerators(int tableId);

    // Gives the commands of the toolbar's buttons their images from the bitmap (Qt's icons
    // for menus and bars). False when the toolbar or the bitmap is missing.
    bool LoadToolbarImages(int toolbarId, int bitmapId);

    // Menus whose items are the registry's actions; separators and popups as in the resource.
    void FillMenuBar(QMenuBar* bar, const MenuResource& menu);
    QMenu* CreatePopupMenu(const MenuItem& popup, QWidget* parent);

    // Sets every action's enabled, checked and radio state from the router.
    void UpdateStates();
    // Refreshes the states each time widget (a menu, a toolbar) is about to show.
    void RefreshOnShow(QWidget* widget);

    // The exclusive group of the radio items.
    QActionGroup* RadioGroup() const { return m_pRadioGroup; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    void Run(int id);

    const CommandRouter& m_Router;
    QWidget* m_pWindow;
    QActionGroup* m_pRadioGroup;
    std::map<int, QAction*> m_Actions;
};
