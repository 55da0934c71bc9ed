#pragma once

#include "platform/ResourceTypes.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <map>

class CMFCToolBarImages;
class CMFCVisualManager;
class ScopedStepFailure;
// Declared here only by name, so that the parts that keep their values here need not be
// included (they include this file).
enum AFX_DOCK_TYPE : int;
enum class LockKey;
enum class PlatformStep;
class CWinAppEx;

// What the platform keeps for the whole program rather than for one window: the switches and
// lists of the bars, the look in force, the program's resources, where the lock keys are read
// and the steps a test makes fail. The static calls of the bars, the looks and the resources
// read and write these values; nothing else keeps any.
struct PlatformValues {
    // Toolbars and menus.
    bool quickCustomization = false;
    bool customizeMode = false;
    CMFCToolBarImages* userImages = nullptr;  // owned by whoever registered them
    std::list<unsigned> basicCommands;
    bool forceMenuFocus = true;
    // The look.
    // The one owner; shared_ptr only for its deleter, made by the looks' own code, so that the
    // state needs none of their classes.
    std::shared_ptr<CMFCVisualManager> visualManager;
    AFX_DOCK_TYPE dockingMode = static_cast<AFX_DOCK_TYPE>(2);  // DT_STANDARD
    int office2007Style = 0;  // a CMFCVisualManagerOffice2007::Style
    bool threeDTabsXPTheme = false;
    // The program's numbered resources.
    ResourceSet resources;
    // Empty: the window system tells.
    std::function<std::optional<bool>(LockKey)> lockStateSource;
    // The step each living ScopedStepFailure makes fail.
    std::map<const ScopedStepFailure*, PlatformStep> failingSteps;
};

// The application owns the one state in force: constructing it with the application makes it
// current until it is destroyed. Code that runs without an application (tests of single parts)
// gets a state of its own.
class PlatformState : public PlatformValues {
public:
    explicit PlatformState(CWinAppEx* application);
    ~PlatformState();
    PlatformState(const PlatformState&) = delete;
    PlatformState& operator=(const PlatformState&) = delete;

    static PlatformState& Current();

    // The application that owns the state in force, or null.
    CWinAppEx* Application() const { return m_pApplication; }
    // Every value back to how a fresh process starts; the application stays.
    void Reset();

private:
    CWinAppEx* m_pApplication;
};
