#pragma once

#include <QString>

// The system services a program of this kind brings up at start-up and shuts down at exit,
// which Linux does not have: common controls, the restart manager and recovery, the shell's
// application id, OLE and the hosting of OLE controls. Each is one call; the default does
// nothing and succeeds. A test hands the application its own version to watch the order of
// the calls or to make one fail.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    // Registers the common-control window classes (record size and class set).
    virtual bool InitCommonControls(unsigned /*recordSize*/, unsigned /*classes*/) { return true; }
    // The application id under which the shell groups the program's windows.
    virtual void SetAppUserModelId(const QString& /*id*/) {}
    // Registers the program for restart and recovery with the given support flags.
    virtual bool RegisterRestart(unsigned /*flags*/) { return true; }
    virtual bool InitializeOle() { return true; }
    virtual void EnableControlContainer() {}
    virtual void TerminateOle() {}
};
