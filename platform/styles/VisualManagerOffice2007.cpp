/*
 * Keeps the Office 2007 colour scheme in the shared platform state and builds each scheme's
 * colours. SetStyle only records the choice; each manager copies it into m_Style when it is
 * constructed, and Colours switches on that copy. A scheme change therefore shows only once a new
 * manager is made and installed. The hot fills, hot border, pressed fill and 3px corner radius are
 * the same in every scheme.
 */
#include "platform/styles/VisualManagerOffice2007.h"

#include "platform/PlatformState.h"

void CMFCVisualManagerOffice2007::SetStyle(Style style, const char* /*path*/) { PlatformState::Current().office2007Style = style; }

CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::GetStyle() {
    return static_cast<Style>(PlatformState::Current().office2007Style);
}

LookColours CMFCVisualManagerOffice2007::Colours() const {
    LookColours c;
    c.hotFill = QColor(0xff, 0xf5, 0xcc);
    // Because hotFillEnd differs from hotFill, Fill draws hot items as a top-to-bottom gradient
    // from light cream to amber.
    c.hotFillEnd = QColor(0xff, 0xd9, 0x66);
    c.hotBorder = QColor(0xc2, 0xa2, 0x4b);
    c.hotText = Qt::black;
    c.pressedFill = QColor(0xfb, 0xb0, 0x5a);
    // Rounds the corners of hot tool buttons, menu bar items and menu items in the style sheet.
    c.radius = 3;
    // Each scheme's text is dark (or, on black, light) enough against its bars, menus and
    // dialogs to leave room for a disabled text that is told apart from it and still read.
    switch (m_Style) {
    // The switch has no default, so a value outside the four schemes leaves the frame, bar, text,
    // menu, status and edge colours default-constructed and invalid.
    case Office2007_LunaBlue:
        c.frame = QColor(0xbf, 0xdb, 0xff);
        c.barTop = QColor(0xe3, 0xee, 0xfc);
        c.barBottom = QColor(0xc4, 0xda, 0xf5);
        c.barBorder = QColor(0x8d, 0xb2, 0xe3);
        c.text = QColor(0x0f, 0x30, 0x64);
        c.menuBack = QColor(0xfa, 0xfa, 0xfa);
        c.menuBand = QColor(0xe9, 0xee, 0xee);
        c.menuBorder = QColor(0x86, 0x86, 0x86);
        c.statusTop = QColor(0xd7, 0xe6, 0xf9);
        c.statusBottom = QColor(0xb0, 0xcb, 0xee);
        c.viewEdge = QColor(0x6f, 0x9d, 0xd9);
        break;
    // Obsidian Black is the one scheme with light text, so DisabledText treats its text as light
    // and mixes it toward the brightest of its backgrounds.
    case Office2007_ObsidianBlack:
        c.frame = QColor(0x3c, 0x3c, 0x3c);
        c.barTop = QColor(0x4c, 0x4c, 0x4c);
        c.barBottom = QColor(0x36, 0x36, 0x36);
        c.barBorder = QColor(0x2a, 0x2a, 0x2a);
        c.text = QColor(0xff, 0xff, 0xff);
        c.menuBack = QColor(0x48, 0x48, 0x48);
        c.menuBand = QColor(0x35, 0x35, 0x35);
        c.menuBorder = QColor(0x1e, 0x1e, 0x1e);
        c.statusTop = QColor(0x5a, 0x5a, 0x5a);
        c.statusBottom = QColor(0x34, 0x34, 0x34);
        c.viewEdge = QColor(0x1e, 0x1e, 0x1e);
        break;
    case Office2007_Aqua:
        c.frame = QColor(0xc4, 0xcd, 0xdc);
        c.barTop = QColor(0xec, 0xf0, 0xf6);
        c.barBottom = QColor(0xbf, 0xca, 0xdb);
        c.barBorder = QColor(0x8f, 0x9e, 0xb7);
        c.text = QColor(0x1b, 0x27, 0x3a);
        c.menuBack = QColor(0xf6, 0xf8, 0xfb);
        c.menuBand = QColor(0xdc, 0xe3, 0xee);
        c.menuBorder = QColor(0x7a, 0x8a, 0xa3);
        c.statusTop = QColor(0xd9, 0xe0, 0xeb);
        c.statusBottom = QColor(0xb4, 0xc0, 0xd4);
        c.viewEdge = QColor(0x8f, 0x9e, 0xb7);
        break;
    case Office2007_Silver:
        c.frame = QColor(0xd0, 0xd4, 0xdd);
        c.barTop = QColor(0xf6, 0xf7, 0xf8);
        c.barBottom = QColor(0xd9, 0xdc, 0xe1);
        c.barBorder = QColor(0xa5, 0xab, 0xb5);
        c.text = QColor(0x2b, 0x2e, 0x34);
        c.menuBack = QColor(0xfa, 0xfa, 0xfa);
        c.menuBand = QColor(0xe9, 0xea, 0xee);
        c.menuBorder = QColor(0x86, 0x86, 0x86);
        c.statusTop = QColor(0xe8, 0xea, 0xee);
        c.statusBottom = QColor(0xc6, 0xcb, 0xd3);
        c.viewEdge = QColor(0xa5, 0xab, 0xb5);
        break;
    }
    return c;
}
