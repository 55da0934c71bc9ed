/*
 * Maps names to menu resource ids and builds a context menu from the first popup of a registered
 * resource each time one is shown, discarding the menu when it closes.
 */
#include "platform/ContextMenuManager.h"

#include "platform/CommandActions.h"
#include "platform/ResourceLookup.h"

#include <QMenu>
#include <QWidget>

#include <memory>

bool CContextMenuManager::AddMenu(const QString& name, int menuId) {
    if (!FindMenuResource(menuId)) return false;
    // A name registered again points at the new id, and one id may sit under several names.
    m_MenusByName[name] = menuId;
    return true;
}

bool CContextMenuManager::IsRegistered(int menuId) const {
    for (const auto& [name, id] : m_MenusByName) {
        if (id == menuId) return true;
    }
    return false;
}

QStringList CContextMenuManager::Names() const {
    QStringList names;
    for (const auto& [name, id] : m_MenusByName) names.append(name);
    return names;
}

bool CContextMenuManager::ShowPopupMenu(int menuId, QPoint screenPoint, QWidget* owner,
                                        CommandActions& actions) const {
    if (!IsRegistered(menuId)) return false;
    const MenuResource* resource = FindMenuResource(menuId);
    if (!resource || resource->items.empty() || resource->items.front().kind != MenuItem::Kind::Popup) return false;
    if (screenPoint == QPoint(-1, -1)) screenPoint = owner->mapToGlobal(QPoint(5, 5));

    // Owned here as well as parented to owner, so the menu is deleted once exec returns.
    std::unique_ptr<QMenu> menu(actions.CreatePopupMenu(resource->items.front(), owner));
    menu->exec(screenPoint);
    return true;
}
