#pragma once

#include <span>

// A dialog as its resource describes it: caption, font, size and controls, all in dialog
// units. CDialogEx builds the window from it when the dialog opens.

enum class DialogControlKind {
    DefaultPushButton,  // the button Enter presses
    PushButton,
    StaticText,         // left-aligned, word-wrapped, starts a group
    EditBox,            // single line, bordered, scrolls sideways
    AutoCheckBox,
    Icon,               // the icon resource whose number is the control's text
};

struct DialogControlTemplate {
    DialogControlKind kind;
    int id;            // -1 for static texts the code never addresses
    const char* text;  // UTF-8; runs of spaces are kept as they stand
    int x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
    int id;
    const char* caption;     // UTF-8
    const char* fontFace;    // used when installed, else the system UI font
    int fontPointSize;
    int cx, cy;              // size of the client area, dialog units
    // Template order: the order of creation and the tab order.
    std::span<const DialogControlTemplate> controls;
};

// Tab stops: buttons, edit boxes and check boxes; static texts and icons never take the focus.
constexpr bool IsTabStop(DialogControlKind kind) {
    return kind != DialogControlKind::StaticText && kind != DialogControlKind::Icon;
}
