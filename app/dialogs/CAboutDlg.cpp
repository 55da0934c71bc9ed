/*
 * Builds the About box from its dialog template, without an owner.
 */
#include "app/dialogs/CAboutDlg.h"

#include "res/dialogs/AboutDialogTemplate.h"

CAboutDlg::CAboutDlg() : CDialogEx(kAboutDialogTemplate, nullptr) {}
