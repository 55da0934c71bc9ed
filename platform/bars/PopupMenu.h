#pragma once

#include "platform/PlatformState.h"

// Popup menus of the bars. Qt's popup menus take the keyboard while they are open and give it
// back when they close, whatever this switch says; it is kept so that a program states its
// choice, and nothing else reads it.
class CMFCPopupMenu {
public:
    static void SetForceMenuFocus(bool on) { PlatformState::Current().forceMenuFocus = on; }
    static bool GetForceMenuFocus() { return PlatformState::Current().forceMenuFocus; }
};
