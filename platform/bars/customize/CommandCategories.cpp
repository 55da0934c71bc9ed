/*
 * Builds the command categories from the frame's menu resource, one per top-level popup plus a
 * final one holding every command, and fills a list widget from a chosen category with each
 * command's icon, label and id. Commands are found by walking popups recursively, so an item in a
 * nested submenu belongs to the top-level menu that holds it.
 */
#include "platform/bars/customize/CommandCategories.h"

#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/bars/ToolBar.h"

#include <QAction>
#include <QListWidget>

#include <algorithm>

namespace {

// Depth-first: a nested popup's commands are appended where the popup stands, keeping menu order,
// and a command repeated anywhere in the same category is kept once.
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

}  // namespace

std::vector<CommandCategory> CollectCommandCategories(const CFrameWndEx& frame) {
    std::vector<CommandCategory> categories;
    const MenuResource* menu = FindMenuResource(frame.GetMenuResourceId());
    if (!menu) return categories;
    CommandCategory all{CustomizeText(kAllCommandsCategory), {}};
    for (const MenuItem& item : menu->items) {
        // Top-level commands outside any popup belong to no category, not even the all-commands
        // one.
        if (item.kind != MenuItem::Kind::Popup) continue;
        CommandCategory category{PlainCommandLabel(QString::fromUtf8(item.text)), {}};
        CollectCommands(item.items, category.commands);
        // A menu with nothing to place, such as one holding only the recent-file slot, gets no
        // category.
        if (category.commands.empty()) continue;
        for (int id : category.commands) {
            // The all-commands list keeps first-seen order across menus, so a command in two menus
            // appears once, where the first menu put it.
            if (std::find(all.commands.begin(), all.commands.end(), id) == all.commands.end()) all.commands.push_back(id);
        }
        categories.push_back(std::move(category));
    }
    // Appended even when no menu gave a category, so a frame with a menu always has at least this
    // one.
    categories.push_back(std::move(all));
    return categories;
}

QString CommandLabel(CFrameWndEx& frame, int commandId) {
    return PlainCommandLabel(frame.GetCommandAction(commandId)->text());
}

void FillCommandList(QListWidget* list, CFrameWndEx& frame, const std::vector<CommandCategory>& categories,
                     int category) {
    list->clear();
    if (category < 0 || category >= static_cast<int>(categories.size())) return;
    for (int id : categories[static_cast<size_t>(category)].commands) {
        auto* item = new QListWidgetItem(frame.GetCommandAction(id)->icon(), CommandLabel(frame, id), list);
        // The pages read the id back from Qt::UserRole to find the command.
        item->setData(Qt::UserRole, id);
    }
}
