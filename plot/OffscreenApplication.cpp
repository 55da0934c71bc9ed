/*
 * Starts a QGuiApplication on the offscreen platform with Qt's messages silenced, unless a Qt
 * application already exists, and owns it until destroyed; argv points into this object's own
 * members.
 */
#include "plot/OffscreenApplication.h"

namespace plot {

namespace {

void IgnoreQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

OffscreenApplication::OffscreenApplication(const char* programName) {
    if (QCoreApplication::instance()) return;
    qInstallMessageHandler(IgnoreQtMessages);
    m_Argv[0] = const_cast<char*>(programName);
    m_Argv[1] = m_Option;
    m_Argv[2] = m_Platform;
    m_Application = std::make_unique<QGuiApplication>(m_Argc, m_Argv);
}

OffscreenApplication::~OffscreenApplication() = default;

}  // namespace plot
