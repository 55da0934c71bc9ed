#include "platform/styles/DockingManager.h"

#include <QApplication>
#include <QMainWindow>

namespace {
AFX_DOCK_TYPE g_DockingMode = DT_STANDARD;
}  // namespace

void CDockingManager::SetDockingMode(AFX_DOCK_TYPE type, AFX_SMARTDOCK_THEME) {
    g_DockingMode = type;
    ApplyToAllFrames();
}

AFX_DOCK_TYPE CDockingManager::GetDockingMode() { return g_DockingMode; }

void CDockingManager::ApplyToAllFrames() {
    const bool smart = g_DockingMode == DT_SMART;
    const QMainWindow::DockOptions options =
        smart ? QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks
              : QMainWindow::AllowTabbedDocks;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget)) {
            frame->setDockOptions(options);
        }
    }
}
