/*
 * Lists the context menus the application object registered in a combo box. For the chosen menu it
 * lists the separators and commands of its first submenu, each command with its icon and label.
 * The list is rebuilt on every change of selection, and the first menu is shown at once.
 */
#include "platform/bars/customize/MenuPage.h"

#include "platform/ContextMenuManager.h"
#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"
#include "platform/ResourceLookup.h"
#include "platform/WinAppEx.h"
#include "platform/bars/customize/CommandCategories.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

MenuPage::MenuPage(CFrameWndEx* frame) {
    setObjectName(QStringLiteral("menuPage"));
    auto* menus = new QComboBox(this);
    menus->setObjectName(QStringLiteral("contextMenus"));
    auto* items = new QListWidget(this);
    items->setObjectName(QStringLiteral("contextMenuItems"));
    // Without an application object the combo box stays empty, and so does the list.
    const CContextMenuManager* manager = CWinAppEx::Get() ? CWinAppEx::Get()->GetContextMenuManager() : nullptr;
    if (manager) {
        for (const auto& [name, id] : manager->GetMenus()) menus->addItem(name, id);
    }
    connect(menus, &QComboBox::currentIndexChanged, this, [frame, menus, items](int index) {
        items->clear();
        const MenuResource* menu = FindMenuResource(menus->itemData(index).toInt());
        if (!menu || menu->items.empty()) return;
        // Only the first top-level entry is read, and item kinds other than separators and
        // commands are left out.
        for (const MenuItem& item : menu->items.front().items) {
            if (item.kind == MenuItem::Kind::Separator) {
                items->addItem(QStringLiteral("────────"));
            } else if (item.kind == MenuItem::Kind::Command) {
                items->addItem(new QListWidgetItem(frame->GetCommandAction(item.id)->icon(), CommandLabel(*frame, item.id)));
            }
        }
    });
    // The first addItem already chose row 0 before this connection existed, so the signal is sent
    // again to fill the list.
    if (menus->count() > 0) emit menus->currentIndexChanged(0);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(CustomizeText(kContextMenusLabel), this);
    label->setBuddy(menus);
    layout->addWidget(label);
    layout->addWidget(menus);
    layout->addWidget(new QLabel(CustomizeText(kContextMenuItemsLabel), this));
    layout->addWidget(items);
}
