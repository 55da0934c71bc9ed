/*
 * Keeps the program-wide docking mode in the shared platform state and pushes matching dock
 * options onto every top-level main window whenever the mode is set.
 */
#include "platform/styles/DockingManager.h"

#include "platform/PlatformState.h"

#include <QApplication>
#include <QMainWindow>

// The theme argument is ignored; only the mode is stored.
void CDockingManager::SetDockingMode(AFX_DOCK_TYPE type, AFX_SMARTDOCK_THEME) {
    PlatformState::Current().dockingMode = type;
    ApplyToAllFrames();
}

AFX_DOCK_TYPE CDockingManager::GetDockingMode() { return PlatformState::Current().dockingMode; }

void CDockingManager::ApplyToAllFrames() {
    // Any mode other than DT_SMART, including DT_UNDEFINED and DT_IMMEDIATE, gets tabbed docks
    // only.
    const bool smart = GetDockingMode() == DT_SMART;
    const QMainWindow::DockOptions options =
        smart ? QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks
              : QMainWindow::AllowTabbedDocks;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget)) {
            frame->setDockOptions(options);
        }
    }
}
