/*
 * Splits the program's arguments into switches and plain parameters and has CCommandLineInfo fill
 * its fields from them one at a time. Switches set the shell command or the OLE flags, and plain
 * parameters fill the restart identifier, the file name and the printer fields in that order. The
 * last argument may turn a new document into an open.
 */
#include "platform/CommandLineInfo.h"

namespace {

bool IsKnownSwitch(const QString& name) {
    for (const char* known : {"p", "pt", "dde", "Register", "Regserver", "Unregister", "Unregserver",
                              "RestartByRestartManager", "Embedding", "Automation"}) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// "-x" is always a switch. "/x" is one only when x is a switch the framework knows: on this
// system "/home/user/file" is a file name.
bool IsFlag(const QString& param) {
    // A lone "-" or "/" is not a switch.
    if (param.size() < 2) return false;
    if (param.front() == u'-') return true;
    return param.front() == u'/' && IsKnownSwitch(param.mid(1));
}

}  // namespace

void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info) {
    // Index 0 is the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString param = arguments[i];
        const bool isFlag = IsFlag(param);
        if (isFlag) param.remove(0, 1);
        // The prefix is stripped before ParseParam, so it sees "p", not "/p".
        info.ParseParam(param, isFlag, i + 1 == arguments.size());
    }
}

void CCommandLineInfo::ParseParam(const QString& param, bool isFlag, bool isLast) {
    if (isFlag) {
        ParseParamFlag(param);
    } else {
        ParseParamNotFlag(param);
    }
    ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(const QString& flag) {
    auto is = [&flag](const char* name) { return flag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // A later switch overrides the shell command that an earlier one set.
    if (is("pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (is("p")) {
        m_nShellCommand = FilePrint;
    } else if (is("dde")) {
        m_nShellCommand = FileDDE;
    } else if (is("Register") || is("Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (is("Unregister") || is("Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (is("RestartByRestartManager")) {
        m_nShellCommand = RestartByRestartManager;
    } else if (is("Embedding")) {
        m_bRunEmbedded = true;
    } else if (is("Automation")) {
        m_bRunAutomated = true;
    }
    // Other switches are not the framework's; they are ignored.
}

void CCommandLineInfo::ParseParamNotFlag(const QString& param) {
    // Parameters fill the first empty slot in this order; e.g. "/pt a.dat Lab drv" gives file
    // a.dat, printer Lab and driver drv, and parameters beyond the slots are dropped.
    if (m_nShellCommand == RestartByRestartManager && m_strRestartIdentifier.isEmpty()) {
        m_strRestartIdentifier = param;
    } else if (m_strFileName.isEmpty()) {
        m_strFileName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty()) {
        m_strPrinterName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.isEmpty()) {
        m_strDriverName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.isEmpty()) {
        m_strPortName = param;
    }
}

void CCommandLineInfo::ParseLast(bool isLast) {
    // Only FileNew changes, so "/p a.dat" stays a print; with no arguments this is never reached.
    if (isLast && m_nShellCommand == FileNew && !m_strFileName.isEmpty()) m_nShellCommand = FileOpen;
}
