#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <map>

class CommandActions;
class QWidget;

// Keeps the program's context menus, registered by name, and shows them on request.
class CContextMenuManager {
public:
    // Registers menu resource menuId under name; false when the resource does not exist.
    bool AddMenu(const QString& name, int menuId);
    bool IsRegistered(int menuId) const;
    // The registered menus by name.
    const std::map<QString, int>& GetMenus() const { return m_MenusByName; }
    // The names of the registered menus, as the customization dialog lists them.
    QStringList Names() const;

    // Shows the first popup of the registered menu at screenPoint, made of the registry's
    // actions, which run the chosen command. A point of (-1, -1) (asked for from the keyboard) puts the menu
    // 5 pixels right of and below the owner's top-left corner. Nothing is shown when menuId is
    // not registered. Returns when the menu closes; false when nothing was shown.
    bool ShowPopupMenu(int menuId, QPoint screenPoint, QWidget* owner, CommandActions& actions) const;

private:
    std::map<QString, int> m_MenusByName;
};
