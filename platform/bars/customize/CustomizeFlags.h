#pragma once

// Flags of the customization dialog.
constexpr unsigned AFX_CUSTOMIZE_MENU_SHADOWS = 0x1;     // Qt draws no menu shadows of its own: no control
constexpr unsigned AFX_CUSTOMIZE_TEXT_LABELS = 0x2;      // the text-labels option
constexpr unsigned AFX_CUSTOMIZE_MENU_ANIMATIONS = 0x4;  // the menu-animation option
constexpr unsigned AFX_CUSTOMIZE_NOHELP = 0x8;           // no help button
