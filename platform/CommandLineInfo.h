#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do on its command line, in the framework's standard forms:
//   (nothing)                  a new, untitled document
//   FILE                       open FILE
//   /p FILE                    print FILE on the default printer, then end
//   /pt FILE PRINTER [DRIVER [PORT]]  print FILE on PRINTER, then end
//   /dde                       wait for a shell request (treated like no argument here)
//   /Register, /Regserver      register the program with the system, then end
//   /Unregister, /Unregserver  unregister it, then end
//   /RestartByRestartManager ID  restarted by the system after a failure
//   /Embedding, /Automation    started as an OLE server
// Switches begin with '-' or '/' and are matched without regard to case; an argument that
// begins with '/' but names no switch is a file name (an absolute path on this system).
class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        RestartByRestartManager,
        FileNothing,
    };

    virtual ~CCommandLineInfo() = default;

    // One argument after the program name: a switch (without its '/' or '-') or not.
    virtual void ParseParam(const QString& param, bool isFlag, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strRestartIdentifier;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;

private:
    void ParseParamFlag(const QString& flag);
    void ParseParamNotFlag(const QString& param);
    void ParseLast(bool isLast);
};

// Hands each argument after the program name to info.ParseParam.
void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info);
