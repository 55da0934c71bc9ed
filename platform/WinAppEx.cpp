#include "WinAppEx.h"

#include "FrameWndEx.h"
#include "StandardIds.h"

#include <QCoreApplication>

namespace {
CWinAppEx* g_pApp = nullptr;
}

CWinAppEx::CWinAppEx() {
    g_pApp = this;
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->close();
    });
}

CWinAppEx::~CWinAppEx() {
    if (g_pApp == this) g_pApp = nullptr;
}

CWinAppEx* CWinAppEx::Get() { return g_pApp; }

int CWinAppEx::ExitInstance(int exitCode) {
    m_pMainWnd.reset();
    m_pContextMenuManager.reset();
    return exitCode;
}

void CWinAppEx::SetRegistryKey(const QString& key) { QCoreApplication::setOrganizationName(key); }

void CWinAppEx::InitContextMenuManager() { m_pContextMenuManager = std::make_unique<CContextMenuManager>(); }

void CWinAppEx::SetMainWnd(std::unique_ptr<CFrameWndEx> frame) { m_pMainWnd = std::move(frame); }
