#pragma once

// How bars dock while they are dragged (the marker theme of smart docking is not drawn: Qt
// shows where a bar will go by making room for it). Smart docking lets the other bars make room with an
// animation while a bar is dragged over a dock area, and lets docked panes nest and stack as
// tabs; standard docking moves the bar only when it is dropped. The mode is one for the whole
// program and applies to every main window.
enum AFX_DOCK_TYPE : int { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };
enum AFX_SMARTDOCK_THEME { AFX_SDT_DEFAULT = 0, AFX_SDT_VS2005 = 1, AFX_SDT_VS2008 = 2 };

class CDockingManager {
public:
    static void SetDockingMode(AFX_DOCK_TYPE type, AFX_SMARTDOCK_THEME theme = AFX_SDT_DEFAULT);
    static AFX_DOCK_TYPE GetDockingMode();

    // Gives every main window the options of the current mode.
    static void ApplyToAllFrames();
};
