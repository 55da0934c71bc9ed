#pragma once

class CCmdTarget;
class QPrinter;
class QString;
class SettingsStore;

// What the main window, its view and its bars need of the application that shows them. The
// application (CWinAppEx) hands itself down as this through the document template, so that
// none of them reaches up for it.
class FrameApplication {
public:
    // The last of the targets the frame's commands are offered to.
    virtual CCmdTarget& CommandTarget() = 0;
    // Runs while the frame loads, before it reads any stored state.
    virtual void PreLoadState() = 0;
    // The per-user settings, where the frame's bars keep the workspace (null before the
    // application opened them).
    virtual SettingsStore* GetSettingsStore() const = 0;
    // The printer and page that printing uses, as the printer setup left them.
    virtual QPrinter& GetPrinterSettings() = 0;
    // The printer the command line named, kept as named; empty: the default.
    virtual const QString& GetRequestedPrinter() const = 0;

protected:
    ~FrameApplication() = default;
};
