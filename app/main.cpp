#include "CRaftmereApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (!theApp.InitInstance()) return theApp.ExitInstance(1);
    return theApp.ExitInstance(QApplication::exec());
}
