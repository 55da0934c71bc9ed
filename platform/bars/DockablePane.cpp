/*
 * Makes a pane a hidden child of a main window, named by its bar id, limited to the sides its
 * CBRS_ALIGN bits allow, and docked on the right. DockIn uses PanesOf, the window's panes sorted
 * by id, to tab the pane onto the first one already in that area.
 */
#include "platform/bars/DockablePane.h"

#include "platform/bars/ToolBar.h"

#include <QMainWindow>

#include <algorithm>

bool CDockablePane::Create(const QString& title, QMainWindow* window, int id, unsigned alignment) {
    if (!window) return false;
    m_nID = id;
    setObjectName(QString::number(id));
    setWindowTitle(title);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    EnableDocking(alignment);
    // Hidden before docking, so the pane starts closed whatever area it lands in.
    hide();
    DockIn(*window, Qt::RightDockWidgetArea);
    // Where the pane is, its size and whether it is shown belong to the stored workspace.
    installEventFilter(window);
    return true;
}

void CDockablePane::EnableDocking(unsigned alignment) {
    Qt::DockWidgetAreas areas;
    if (alignment & CBRS_ALIGN_LEFT) areas |= Qt::LeftDockWidgetArea;
    if (alignment & CBRS_ALIGN_TOP) areas |= Qt::TopDockWidgetArea;
    if (alignment & CBRS_ALIGN_RIGHT) areas |= Qt::RightDockWidgetArea;
    if (alignment & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomDockWidgetArea;
    setAllowedAreas(areas);
}

void CDockablePane::DockIn(QMainWindow& window, Qt::DockWidgetArea area) {
    for (CDockablePane* other : PanesOf(window)) {
        // Skips itself, since a pane docked again by DockIn is already among the window's panes.
        if (other != this && window.dockWidgetArea(other) == area) {
            window.tabifyDockWidget(other, this);
            return;
        }
    }
    window.addDockWidget(area, this);
}

std::vector<CDockablePane*> CDockablePane::PanesOf(const QMainWindow& window) {
    std::vector<CDockablePane*> panes;
    // Only direct children count, so panes nested inside other widgets are not listed.
    for (CDockablePane* pane : window.findChildren<CDockablePane*>(QString(), Qt::FindDirectChildrenOnly)) panes.push_back(pane);
    std::sort(panes.begin(), panes.end(),
              [](CDockablePane* a, CDockablePane* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return panes;
}
