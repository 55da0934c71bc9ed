#pragma once

#include "platform/styles/LookColours.h"

#include <memory>

class QStyle;

// A visual manager gives the program one look: the Qt style that draws the controls, the
// palette, and the style sheet of the frame's bars, menus, status bar and view edge. Exactly one
// manager is in force; switching re-themes every main window at once.
//
// This class itself is the classic look (Windows 2000): grey 3-D bars and a navy highlight.
class CMFCVisualManager {
public:
    virtual ~CMFCVisualManager() = default;

    // The manager in force; null before the first switch.
    static CMFCVisualManager* GetInstance();

    // Makes a new manager of class T the one in force: every main window takes its style,
    // palette and style sheet and repaints, and the docking mode goes back to standard.
    template <class T>
    static void SetDefaultManager() {
        SetDefaultManager(std::unique_ptr<CMFCVisualManager>(new T));
    }
    static void SetDefaultManager(std::unique_ptr<CMFCVisualManager> manager);

    // Name of the Qt style the look draws its controls with.
    virtual QString StyleName() const { return QStringLiteral("Windows"); }
    virtual LookColours Colours() const;
    // The frame's style sheet; a look may add rules of its own.
    virtual QString StyleSheet() const { return LookStyleSheet(Colours()); }

    // Applies the look to the application and to every main window.
    void Apply() const;
};
