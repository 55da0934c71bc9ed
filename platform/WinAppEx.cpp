#include "WinAppEx.h"

#include "FrameWndEx.h"
#include "StandardIds.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdint>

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

int CWinAppEx::GetInt(const QString& entry, int defaultValue) const {
    const QVariant value = QSettings().value(QStringLiteral("Workspace/") + entry);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A double word: what does not fit 32 bits, signed or not, is not one.
    if (!value.isValid() || !ok || number < INT32_MIN || number > static_cast<qlonglong>(UINT32_MAX)) return defaultValue;
    return static_cast<int>(static_cast<std::uint32_t>(number));
}

bool CWinAppEx::WriteInt(const QString& entry, int value) {
    QSettings settings;
    // Stored as the double word's unsigned value, as the system's registry shows it.
    settings.setValue(QStringLiteral("Workspace/") + entry, static_cast<qulonglong>(static_cast<std::uint32_t>(value)));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void CWinAppEx::SetRegistryKey(const QString& key) { QCoreApplication::setOrganizationName(key); }

void CWinAppEx::InitContextMenuManager() { m_pContextMenuManager = std::make_unique<CContextMenuManager>(); }

void CWinAppEx::SetMainWnd(std::unique_ptr<CFrameWndEx> frame) { m_pMainWnd = std::move(frame); }
