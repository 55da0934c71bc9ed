#pragma once

#include "WinAppEx.h"

// The application object: brings up the resources, the context menus and the main window
// with its document and view.
class CRaftmereApp : public CWinAppEx {
public:
    bool InitInstance() override;
    void PreLoadState() override;

    // The command id of the visual style in force; the main frame reads it from the settings
    // and sets it on every switch.
    unsigned m_nApplicationLook = 0;
    // The frame takes the 24-bit toolbar and menu images.
    bool m_bHighColorImages = true;
};

extern CRaftmereApp theApp;
