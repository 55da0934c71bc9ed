#include "platform/bars/DockablePane.h"

#include "platform/FrameWndEx.h"
#include "platform/bars/ToolBar.h"

bool CDockablePane::Create(const QString& title, CFrameWndEx* frame, int id, unsigned alignment) {
    if (!frame) return false;
    m_nID = id;
    setObjectName(QString::number(id));
    setWindowTitle(title);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    EnableDocking(alignment);
    hide();
    frame->DockPane(this);
    // Where the pane is, its size and whether it is shown belong to the stored workspace.
    installEventFilter(frame);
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
