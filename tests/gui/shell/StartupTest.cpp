// Start-up of the real program: the system services in their order, OLE failing, the
// settings store, the managers, the command line in its standard forms, and the exit hook.
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereView.h"
#include "platform/CommandLineInfo.h"
#include "platform/Document.h"
#include "platform/FrameworkTexts.h"
#include "platform/PrintFailure.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// Records each call; InitializeOle fails when told to.
class RecordingServices : public StartupServices {
public:
    // Keeps the caller's list pointer. The list must outlive this object, because calls keep being
    // appended until the program shuts down.
    RecordingServices(QStringList* calls, bool oleFails) : m_Calls(calls), m_bOleFails(oleFails) {}
    bool InitCommonControls(unsigned size, unsigned classes) override {
        // The size is logged in decimal and the classes in hexadecimal, which gives entries such
        // as "common controls 8 0xff".
        m_Calls->append(QStringLiteral("common controls %1 0x%2").arg(size).arg(classes, 0, 16));
        return true;
    }
    void SetAppUserModelId(const QString& id) override { m_Calls->append("app id " + id); }
    bool RegisterRestart(unsigned flags) override {
        m_Calls->append(QStringLiteral("restart 0x%1").arg(flags, 0, 16));
        return true;
    }
    // This is the only override that can report failure. When it returns false, startup is
    // expected to stop right after this call.
    bool InitializeOle() override {
        m_Calls->append(QStringLiteral("OLE"));
        return !m_bOleFails;
    }
    void EnableControlContainer() override { m_Calls->append(QStringLiteral("control hosting")); }
    void TerminateOle() override { m_Calls->append(QStringLiteral("OLE ends")); }

private:
    QStringList* m_Calls;
    bool m_bOleFails;
};

}  // namespace

// Registers the enum as a meta type so that QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(CCommandLineInfo::ShellCommand)

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void servicesComeUpInOrderAndOleEndsAtExit();
    void oleFailureShowsMessage100AndEnds();
    void settingsManagersAndContextMenus();
    void frameworkDialogsSpeakJapanese();
    void commandLineForms_data();
    void commandLineForms();
    void fileArgumentOpensItUnchanged();
    void unopenableFileArgumentIsReportedAndEnds_data();
    void unopenableFileArgumentIsReportedAndEnds();
    void failedPrintSwitchEndsWithFailure_data();
    void failedPrintSwitchEndsWithFailure();
    void printFailureSaysWhy_data();
    void printFailureSaysWhy();
    void registrationSwitchesEndWithoutWindow();
};

// Restores the default services after every test. A recording instance whose list has gone out of
// scope is therefore never used by the next test.
void StartupTest::cleanup() { theApp.SetStartupServices(std::make_unique<StartupServices>()); }

// The program lives in an inner block so that its destruction, and with it the exit path, runs
// before the final check. The "OLE ends" entry is expected only after that point.
void StartupTest::servicesComeUpInOrderAndOleEndsAtExit() {
    QStringList calls;
    theApp.SetStartupServices(std::make_unique<RecordingServices>(&calls, false));
    {
        ProgramUnderTest program;
        QVERIFY(program.Ok());
        QVERIFY(program.Frame()->isVisible());
        // The first five calls must come in exactly this order, with nothing in between.
        QCOMPARE(calls, QStringList({"common controls 8 0xff", "app id Raftmere.AppID.NoVersion", "restart 0x3f", "OLE",
                                     "control hosting"}));
    }
    QCOMPARE(calls.last(), QStringLiteral("OLE ends"));
}

void StartupTest::oleFailureShowsMessage100AndEnds() {
    QStringList calls;
    theApp.SetStartupServices(std::make_unique<RecordingServices>(&calls, true));
    // Created before the program so that it sees the one message box raised during startup.
    MessageBoxAnswerer answerer;
    ProgramUnderTest program;

    QVERIFY(!program.Ok());
    QCOMPARE(theApp.GetMainWnd(), nullptr);
    QCOMPARE(answerer.Seen().size(), size_t(1));
    QCOMPARE(answerer.Seen()[0].text,
             QStringLiteral("OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。"));
    QCOMPARE(answerer.Seen()[0].title, QStringLiteral("Raftmere"));
    // A failed InitializeOle must stop startup. No later service call may follow it, not even
    // TerminateOle.
    QCOMPARE(calls.last(), QStringLiteral("OLE"));  // nothing after it
    QCOMPARE(theApp.StartupExitCode(), 1);
}

// After a normal start, the settings store names, the image and restart flags, the tooltip
// parameters and the two context menus must all be in place.
void StartupTest::settingsManagersAndContextMenus() {
    ProgramUnderTest program;
    QVERIFY(program.Ok());
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("アプリケーション ウィザードで生成されたローカル アプリケーション"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Raftmere"));
    QVERIFY(theApp.m_bHighColorImages);
    QCOMPARE(theApp.m_dwRestartManagerSupportFlags, 0x3Fu);
    QCOMPARE(theApp.GetRecentFileList()->GetSize(), 4);

    // Reads the tooltip parameters stored under key 0x8000 and checks them flag by flag. The fill
    // colour is compared as the long value -1.
    const CMFCToolTipInfo& tips = theApp.GetTooltipManager()->GetTooltipParams(0x8000);
    QVERIFY(tips.m_bVislManagerTheme && !tips.m_bBalloonTooltip && tips.m_bDrawIcon && tips.m_bDrawDescription);
    QVERIFY(!tips.m_bRoundedCorners && tips.m_bBoldLabel && tips.m_bDrawSeparator);
    QCOMPARE(tips.m_nMaxDescrWidth, 200);
    QCOMPARE(tips.m_clrFill, -1L);
    QCOMPARE(theApp.GetTooltipManager()->GetTooltipClass(1), QStringLiteral("CMFCToolTipCtrl"));

    // The names are compared in order, and each menu must also be registered under its own id.
    QCOMPARE(theApp.GetContextMenuManager()->Names(), QStringList({"エクスプローラー", "編集"}));
    QVERIFY(theApp.GetContextMenuManager()->IsRegistered(119));
    QVERIFY(theApp.GetContextMenuManager()->IsRegistered(174));
    QCOMPARE(program.Frame()->windowIcon().availableSizes().size(), 5);
}

// Only constructing the program changes the standard button texts. The Cancel label, with its
// mnemonic ampersand removed, must then read in Japanese.
void StartupTest::frameworkDialogsSpeakJapanese() {
    ProgramUnderTest program;
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("キャンセル"));
}

// Each row gives the arguments after the program name, plus the expected command, file and
// printer. The rows fix these rules: switches may start with / or - in any case, an unknown switch
// is skipped, and an argument such as "/p/x" or "/" is taken as a file name.
void StartupTest::commandLineForms_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CCommandLineInfo::ShellCommand>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("printer");
    using C = CCommandLineInfo;
    QTest::newRow("nothing") << QStringList{} << C::FileNew << "" << "";
    QTest::newRow("a file") << QStringList{"a b.txt"} << C::FileOpen << "a b.txt" << "";
    QTest::newRow("print") << QStringList{"/p", "x"} << C::FilePrint << "x" << "";
    QTest::newRow("print, dash and capitals") << QStringList{"-P", "x"} << C::FilePrint << "x" << "";
    // For "/pt" the file comes first and the printer second. The driver and port that follow are
    // not checked here.
    QTest::newRow("print to") << QStringList{"/pt", "x", "Laser", "drv", "port"} << C::FilePrintTo << "x" << "Laser";
    QTest::newRow("register") << QStringList{"/Register"} << C::AppRegister << "" << "";
    QTest::newRow("regserver") << QStringList{"/regserver"} << C::AppRegister << "" << "";
    QTest::newRow("unregister") << QStringList{"-Unregister"} << C::AppUnregister << "" << "";
    QTest::newRow("dde") << QStringList{"/dde"} << C::FileDDE << "" << "";
    QTest::newRow("restart") << QStringList{"/RestartByRestartManager", "id"} << C::RestartByRestartManager << "" << "";
    QTest::newRow("unknown switch ignored") << QStringList{"-zzz", "f"} << C::FileOpen << "f" << "";
    QTest::newRow("absolute path") << QStringList{"/p/x"} << C::FileOpen << "/p/x" << "";
    QTest::newRow("print an absolute path") << QStringList{"/p", "/home/a"} << C::FilePrint << "/home/a" << "";
    QTest::newRow("a lone slash is a file name") << QStringList{"/"} << C::FileOpen << "/" << "";
}

void StartupTest::commandLineForms() {
    QFETCH(QStringList, arguments);
    QFETCH(CCommandLineInfo::ShellCommand, command);
    QFETCH(QString, file);
    QFETCH(QString, printer);
    CCommandLineInfo info;
    // The program name is prepended as the first argument, so the parser must skip it.
    ParseCommandLine(QStringList{"raftmere"} + arguments, info);
    QCOMPARE(info.m_nShellCommand, command);
    QCOMPARE(info.m_strFileName, file);
    QCOMPARE(info.m_strPrinterName, printer);
    if (command == CCommandLineInfo::RestartByRestartManager) QCOMPARE(info.m_strRestartIdentifier, QStringLiteral("id"));
}

// Opening a file from the command line must leave its bytes untouched. It must also title the
// frame with the bare file name, not request a run, and make the full path the only recent entry.
void StartupTest::fileArgumentOpensItUnchanged() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Simulation Data.txt"));
    QVERIFY(WriteAll(path, "Lattice  2000 x 2000\n"));
    ProgramUnderTest program({path});
    QVERIFY(program.Ok());
    QCOMPARE(program.Frame()->windowTitle(), QStringLiteral("Simulation Data.txt - Raftmere"));
    QCOMPARE(ReadAll(path), QByteArray("Lattice  2000 x 2000\n"));
    QCOMPARE(program.View()->m_bRunRequested, 0);
    QCOMPARE(theApp.GetRecentFileList()->Entries(), QStringList({path}));
}

void StartupTest::unopenableFileArgumentIsReportedAndEnds_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "no such file";
    QTest::newRow("a directory") << ".";
    QTest::newRow("unreadable") << "locked";
    QTest::newRow("a named pipe, which would block") << "pipe";
    QTest::newRow("a device") << "/dev/zero";
}

void StartupTest::unopenableFileArgumentIsReportedAndEnds() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Only "/dev/zero" begins with a slash and is used as it stands. Every other name is placed
    // inside the temporary directory, so "." becomes the directory itself.
    const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
    // The fifo is created, readable and writable by the owner only, before the program starts, so
    // the path exists when startup tries to open it.
    if (name == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (name == "locked") {
        QVERIFY(WriteAll(path, "x"));
        // Leaves only owner write permission, so opening for reading fails. When the process can
        // still open the file, it runs as root and the row is skipped.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        if (QFile(path).open(QIODevice::ReadOnly)) QSKIP("running as root: every file is readable");
    }
    MessageBoxAnswerer answerer;
    ProgramUnderTest program({path});

    QVERIFY(!program.Ok());
    QCOMPARE(theApp.GetMainWnd(), nullptr);
    QCOMPARE(theApp.StartupExitCode(), 1);
    QCOMPARE(answerer.Seen().size(), size_t(1));
    // The single box must name the full path that failed. QVERIFY2 prints the text actually shown
    // if this check fails.
    QVERIFY2(answerer.Seen()[0].text.contains(path), qPrintable(answerer.Seen()[0].text));
}

void StartupTest::failedPrintSwitchEndsWithFailure_data() {
    QTest::addColumn<QStringList>("switches");  // before the file (and the printer after it)
    // FILE is a placeholder that is replaced by a real path further down. The printer name after
    // it is one that should not exist on the test machine.
    QTest::newRow("/pt, no such printer") << QStringList{"/pt", "FILE", "raftmere-test-no-such-printer"};
    QTest::newRow("/p, no default printer") << QStringList{"/p", "FILE"};
}

void StartupTest::failedPrintSwitchEndsWithFailure() {
    QFETCH(QStringList, switches);
    // The "/p" row is meaningful only without a default printer. With one present the job would
    // really print, so the row is skipped.
    if (switches.front() == "/p" && !QPrinterInfo::defaultPrinter().isNull()) QSKIP("a default printer would print");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc"));
    QVERIFY(WriteAll(path, "data"));
    switches.replaceInStrings(QStringLiteral("FILE"), path);
    // The job fails at once, so nothing is ever printed, and the failure shows that the view's
    // print without the dialog ran.
    bool printDialogSeen = false;
    WhenModalIsUp dialogs([&](QWidget* modal) {
        // Every modal widget that is not a QMessageBox counts as a print dialog, and none may
        // appear.
        printDialogSeen = printDialogSeen || !qobject_cast<QMessageBox*>(modal);
        return false;
    });
    MessageBoxAnswerer answerer;
    ProgramUnderTest program(switches);

    QVERIFY(!program.Ok());
    QCOMPARE(theApp.StartupExitCode(), 1);
    QVERIFY(!printDialogSeen);
    QCOMPARE(answerer.Seen().size(), size_t(1));
    // The box says why, on the line after the failure.
    const QStringList lines = answerer.Seen()[0].text.split(u'\n');
    QCOMPARE(lines.value(0), QString::fromUtf8(kPrintFailedMessage));
    QVERIFY2(lines.size() >= 2, qPrintable(answerer.Seen()[0].text));
    if (switches.front() == "/pt") {
        QCOMPARE(lines[1], QString::fromUtf8(kPrinterNotFound).arg(switches.back()));
    } else {
        // The expected reason depends on whether any printer is installed at all, so it is read
        // from the machine's own printer list.
        QCOMPARE(lines[1], QString::fromUtf8(QPrinterInfo::availablePrinterNames().isEmpty() ? kNoPrinterInstalled
                                                                                            : kNoDefaultPrinter));
    }
    // The document must still hold its original bytes after the failed print.
    QCOMPARE(ReadAll(path), QByteArray("data"));
}

void StartupTest::printFailureSaysWhy_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<QString>("reason");
    const QString none = QString::fromUtf8(kNoPrinterInstalled);
    const QString notFound = QString::fromUtf8(kPrinterNotFound);
    // PrintFailureReason is checked as a pure function of the requested name, the installed
    // printers and the default printer. A missing named printer with nothing installed gives two
    // reasons on separate lines, and an empty request falls back to the default printer.
    QTest::newRow("none installed") << "" << QStringList{} << "" << none;
    QTest::newRow("named, none installed") << "lab" << QStringList{} << "" << notFound.arg("lab") + u'\n' + none;
    QTest::newRow("named, not installed") << "lab" << QStringList{"office"} << "office" << notFound.arg("lab");
    QTest::newRow("no default") << "" << QStringList{"office"} << "" << QString::fromUtf8(kNoDefaultPrinter);
    QTest::newRow("default refuses") << "" << QStringList{"office"} << "office"
                                     << QString::fromUtf8(kPrinterRefused).arg("office");
    QTest::newRow("named refuses") << "lab" << QStringList{"office", "lab"} << "office"
                                   << QString::fromUtf8(kPrinterRefused).arg("lab");
}

void StartupTest::printFailureSaysWhy() {
    QFETCH(QString, requested);
    QFETCH(QStringList, installed);
    QFETCH(QString, defaultPrinter);
    QFETCH(QString, reason);
    QCOMPARE(PrintFailureReason(requested, installed, defaultPrinter), reason);
}

// Both registration switches must end startup with no main window but with exit code 0, unlike the
// failures above. Each iteration's program is destroyed before the next one starts.
void StartupTest::registrationSwitchesEndWithoutWindow() {
    for (const char* flag : {"/Register", "/Unregserver"}) {
        ProgramUnderTest program({QString::fromLatin1(flag)});
        QVERIFY(!program.Ok());
        QCOMPARE(theApp.GetMainWnd(), nullptr);
        QCOMPARE(theApp.StartupExitCode(), 0);
    }
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
