/*
 * Starts the desktop program. Help and version requests are answered on standard output first;
 * otherwise the Qt application and theApp run, with the exit code coming through ExitInstance.
 */
#include "app/CRaftmereApp.h"
#include "RaftmereVersion.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "Usage: raftmere [FILE]\n"
    "       raftmere /p FILE\n"
    "       raftmere /pt FILE PRINTER [DRIVER [PORT]]\n"
    "\n"
    "Raftmere simulates how liquid-ordered (Lo) domains form in a DPPC/cholesterol membrane.\n"
    "The desktop program opens a window; runs are started in it (R, the arrow keys, the\n"
    "settings dialog) and write \"Simulation Data.txt\" in the current directory.\n"
    "\n"
    "  FILE              open FILE as the document (nothing is read from it)\n"
    "  /p FILE           print FILE's view on the default printer, then end\n"
    "  /pt FILE PRINTER  print it on PRINTER, then end\n"
    "  /Register, /Unregister\n"
    "                    accepted for compatibility; nothing to do on this system\n"
    "  --help            show this help and end\n"
    "  --version         show the version and end\n"
    "\n"
    "For runs without a window, see raftmere-sim --help.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        // The first argument that asks for help or the version decides; "raftmere --version
        // --help" prints only the version.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("raftmere %s\n", RAFTMERE_VERSION);
            return 0;
        }
    }
    // A data file past the file-size limit is a failed write the run reports, not the end of
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    // A failed start still goes through ExitInstance, with the startup exit code in place of the
    // event loop's.
    if (!theApp.InitInstance()) return theApp.ExitInstance(theApp.StartupExitCode());
    // The event loop's exit code is handed to ExitInstance, whose result main returns.
    return theApp.ExitInstance(QApplication::exec());
}
