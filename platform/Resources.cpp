/*
 * Looks up menus, accelerator tables, menu items and strings by id in a resource set stored in
 * this file. Each lookup returns the first match in array order.
 */
#include "Resources.h"

namespace {
// The set holds spans only; the arrays they view belong to whoever called SetProgramResources.
ResourceSet g_Resources;

const MenuItem* FindIn(const std::vector<MenuItem>& items, int commandId) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == commandId) return &item;
        if (item.kind != MenuItem::Kind::Popup) continue;
        // A popup's items are searched before the entries that follow the popup.
        if (const MenuItem* found = FindIn(item.items, commandId)) return found;
    }
    return nullptr;
}
}  // namespace

void SetProgramResources(const ResourceSet& resources) { g_Resources = resources; }

const MenuResource* FindMenuResource(int id) {
    for (const MenuResource& menu : g_Resources.menus) {
        if (menu.id == id) return &menu;
    }
    return nullptr;
}

const AcceleratorResource* FindAcceleratorResource(int id) {
    for (const AcceleratorResource& table : g_Resources.accelerators) {
        if (table.id == id) return &table;
    }
    return nullptr;
}

const MenuItem* FindMenuItem(int commandId) {
    for (const MenuResource& menu : g_Resources.menus) {
        if (const MenuItem* found = FindIn(menu.items, commandId)) return found;
    }
    return nullptr;
}

QString LoadResourceString(int id) {
    for (const StringResource& entry : g_Resources.strings) {
        if (entry.id == id) return QString::fromUtf8(entry.text);
    }
    return {};
}

QString PromptPart(const QString& prompt) { return prompt.section(u'\n', 0, 0); }

// For example, "Open a file\nOpen" gives the prompt "Open a file" and the tooltip "Open".
QString TooltipPart(const QString& prompt) { return prompt.section(u'\n', 1, 1); }
