#pragma once

#include <QImage>
#include <QKeyCombination>

#include <span>
#include <vector>

// The program's numbered resources as data: menus, string table, accelerator tables, toolbars,
// bitmaps and icons.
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

// A toolbar: the size of its buttons and the command of each, in order (0 is a separator).
// The bitmap of the same number holds one image per button, side by side.
struct ToolbarResource {
    int id;
    int buttonWidth;
    int buttonHeight;
    std::vector<int> buttons;
};

// A bitmap or an icon, drawn when first loaded. A bitmap's transparent parts are the toolbar
// background colour (kToolbarBackground); an icon holds several images.
struct BitmapResource {
    int id;
    QImage (*draw)();
};
struct IconImage {
    QImage image;      // ARGB32; at 4 and 8 bits only palette colours, fully opaque or clear
    int bitsPerPixel;  // 4 (16 colours), 8 (256 colours) or 32 (full colour with alpha)
};
struct IconResource {
    int id;
    std::vector<IconImage> (*draw)();
};

// Toolbar bitmaps mark their transparent pixels with this colour (light gray).
inline constexpr QRgb kToolbarBackground = 0xFFC0C0C0;

struct ResourceSet {
    std::span<const MenuResource> menus;
    std::span<const StringResource> strings;
    std::span<const AcceleratorResource> accelerators;
    std::span<const ToolbarResource> toolbars;
    std::span<const BitmapResource> bitmaps;
    std::span<const IconResource> icons;
};
