#pragma once

#include <QKeyCombination>

#include <span>
#include <vector>

// The program's numbered resources as data: menus, string table and accelerator tables.
// The program hands its set to the framework once at start-up (SetProgramResources); the
// framework turns them into Qt objects when a window or a command needs them.

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;                   // command id (Command only)
    const char* text = "";        // UTF-8; "\t" separates the label from the shortcut text
    bool grayed = false;          // shown disabled until an update handler says otherwise
    std::vector<MenuItem> items;  // Popup only
};

inline MenuItem MenuCommand(int id, const char* text, bool grayed = false) {
    return {MenuItem::Kind::Command, id, text, grayed, {}};
}
inline MenuItem MenuSeparator() { return {MenuItem::Kind::Separator, 0, "", false, {}}; }
inline MenuItem MenuPopup(const char* text, std::vector<MenuItem> items) {
    return {MenuItem::Kind::Popup, 0, text, false, std::move(items)};
}

struct MenuResource {
    int id;
    std::vector<MenuItem> items;  // a menu bar's top-level entries, or a context menu's popups
};

struct StringResource {
    int id;
    const char* text;  // UTF-8
};

// One entry of an accelerator table: the key with exactly these modifiers runs the command.
struct AcceleratorEntry {
    QKeyCombination keys;
    int command;
};

struct AcceleratorResource {
    int id;
    std::vector<AcceleratorEntry> entries;
};

struct ResourceSet {
    std::span<const MenuResource> menus;
    std::span<const StringResource> strings;
    std::span<const AcceleratorResource> accelerators;
};
