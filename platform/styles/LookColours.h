#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The colours of one look: what a visual manager paints the bars, menus and the frame with.
struct LookColours {
    QColor frame;        // the frame's dock areas and dialogs
    QColor barTop;       // bar background, top of its gradient
    QColor barBottom;    // bar background, bottom of its gradient
    QColor barBorder;
    QColor text;         // text on bars, menus and dialogs
    QColor hotFill;      // the button or menu item under the mouse
    QColor hotFillEnd;   // end of the hot item's gradient (same as hotFill: flat)
    QColor hotBorder;
    QColor hotText;
    QColor pressedFill;
    QColor menuHot;      // the menu item under the mouse (invalid: as hotFill)
    QColor menuHotText;  // its text (invalid: as hotText)
    QColor menuBack;
    QColor menuBand;     // the band behind menu images (same as menuBack: none)
    QColor menuBorder;
    QColor statusTop;
    QColor statusBottom;
    QColor viewEdge;     // the edge around the view
    int radius = 0;      // corner radius of hot items, in pixels
    bool sunkenEdge = false;  // classic 3-D edges instead of flat lines
};

// A text colour and what it is drawn on: one colour, or the two ends of a gradient.
struct TextOnBackground {
    QColor text;
    QColor background;
    QColor backgroundEnd;  // invalid: a plain background
};

// Every text the look styles, on its background, as the style sheet and the palette draw it.
struct LookTextColours {
    TextOnBackground menuBarItem;
    TextOnBackground menuBarItemSelected;  // under the mouse
    TextOnBackground menuBarItemPressed;   // its menu open
    TextOnBackground menuItem;
    TextOnBackground menuItemSelected;
    TextOnBackground menuItemDisabled;     // under the mouse too: it gets the hot border only
    TextOnBackground toolButton;           // with text labels
    TextOnBackground toolButtonHot;
    TextOnBackground toolButtonPressed;    // also checked
    TextOnBackground toolButtonDisabled;   // its label; under the mouse too
    TextOnBackground statusBar;
    TextOnBackground dialog;               // the customization dialog and the frame's other dialogs
    TextOnBackground dialogDisabled;
};

LookTextColours TextColoursOf(const LookColours& colours);

// Disabled text must read as disabled at a glance and stay legible: its WCAG contrast to the
// enabled text beside it is at least kDisabledFromEnabled, and to every background it is drawn
// on (both ends of a gradient) at least kDisabledOnBackground.
inline constexpr double kDisabledFromEnabled = 2.5;
inline constexpr double kDisabledOnBackground = 3.0;

// The palette every widget of the look takes. Text boxes and the view keep white with black
// text, so that the simulation's drawing looks the same in every look.
QPalette LookPalette(const LookColours& colours);

// The style sheet of the frame: menu bar, toolbars, customize buttons, menus, status bar and
// the view's edge.
QString LookStyleSheet(const LookColours& colours);
