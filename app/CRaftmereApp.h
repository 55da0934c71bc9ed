#pragma once

#include "WinAppEx.h"

// The application object: brings up the resources, the context menus and the main window
// with its document and view.
class CRaftmereApp : public CWinAppEx {
public:
    bool InitInstance() override;
    void PreLoadState() override;
};

extern CRaftmereApp theApp;
