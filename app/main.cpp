#include "CRaftmereApp.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    // A data file past the file-size limit is a failed write the run reports, not the end of
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    if (!theApp.InitInstance()) return theApp.ExitInstance(1);
    return theApp.ExitInstance(QApplication::exec());
}
