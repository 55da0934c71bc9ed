#include "CAboutDlg.h"

#include "AboutDialogTemplate.h"

CAboutDlg::CAboutDlg() : CDialogEx(kAboutDialogTemplate, nullptr) {}
