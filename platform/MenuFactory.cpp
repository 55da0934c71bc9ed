/*
 * Builds Qt menus from menu resource items. FillMenuBar turns top-level popups into menus and
 * top-level commands into bar actions, and CreatePopupMenu recurses through AddItems for nested
 * popups. Each command action is tagged with its command id and connected to the router, and each
 * popup asks the router to update its actions just before it opens.
 */
#include "MenuFactory.h"

#include "CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

void AddItems(QMenu* menu, const std::vector<MenuItem>& items, const CommandRouter& router) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(CreatePopupMenu(item, menu, router));
            break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            CommandRouter::SetCommandId(action, item.id);
            action->setEnabled(!item.grayed);
            router.Connect(action);
            break;
        }
        }
    }
}

}  // namespace

QMenu* CreatePopupMenu(const MenuItem& popup, QWidget* parent, const CommandRouter& router) {
    auto* menu = new QMenu(QString::fromUtf8(popup.text), parent);
    AddItems(menu, popup.items, router);
    // Each popup connects its own hook. Opening a parent updates only the parent's actions, and a
    // nested popup updates its items when it opens.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &router] { router.UpdateActions(menu->actions()); });
    return menu;
}

void FillMenuBar(QMenuBar* bar, const MenuResource& resource, const CommandRouter& router) {
    for (const MenuItem& item : resource.items) {
        if (item.kind == MenuItem::Kind::Popup) {
            bar->addMenu(CreatePopupMenu(item, bar, router));
        } else if (item.kind == MenuItem::Kind::Command) {
            QAction* action = bar->addAction(QString::fromUtf8(item.text));
            CommandRouter::SetCommandId(action, item.id);
            router.Connect(action);
        }
    }
}
