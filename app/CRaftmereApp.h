#pragma once

#include "platform/WinAppEx.h"

// The application object: brings the program up in a fixed order (system services, settings
// with the recent-file list, managers, the document template, the command line, the main
// window), shuts OLE down at exit, registers the two context menus while the frame loads, and
// shows the About box.
class CRaftmereApp : public CWinAppEx {
public:
    CRaftmereApp();

    bool InitInstance() override;
    int ExitInstance(int exitCode = 0) override;
    void PreLoadState() override;

    // The command id of the visual style in force; the main frame reads it from the settings
    // and sets it on every switch.
    unsigned m_nApplicationLook = 0;
    // The frame takes the 24-bit toolbar and menu images.
    bool m_bHighColorImages = true;

    void OnAppAbout();

    // The arguments that InitInstance parses (the process's own by default).
    void SetArguments(QStringList arguments) { m_Arguments = std::move(arguments); }

private:
    QStringList m_Arguments;
};

extern CRaftmereApp theApp;
