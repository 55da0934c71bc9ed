#pragma once

#include "platform/dialog/CDialogEx.h"

// The About box on template 100: icon, program name and version, OK. It exchanges no data;
// OK, Escape and the close box end it.
class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};
