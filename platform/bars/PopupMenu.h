#pragma once

// Popup menus of the bars. Qt's popup menus take the keyboard while they are open and give it
// back when they close, whatever this switch says; it is kept so that a program states its
// choice, and nothing else reads it.
class CMFCPopupMenu {
public:
    static void SetForceMenuFocus(bool on) { s_bForceMenuFocus = on; }
    static bool GetForceMenuFocus() { return s_bForceMenuFocus; }

private:
    static inline bool s_bForceMenuFocus = true;
};
