#include "platform/bars/MenuBar.h"

#include "platform/FrameWndEx.h"
#include "platform/InjectedFailures.h"

#include <QMenu>
#include <QMenuBar>

bool CMFCMenuBar::Create(CFrameWndEx* parent, unsigned style, int id) {
    if (!parent || StepFails(PlatformStep::MenuBar)) return false;
    CreatePane(parent, style, QMargins(), id);
    // The menu bar is there to stay: it is not in the list of bars the user can hide.
    toggleViewAction()->setVisible(false);
    setAcceptDrops(false);
    m_pMenu = parent->TakeMenuBar();
    m_pMenu->setNativeMenuBar(false);
    // The frame shows its list of bars for a click on a bar it owns; the menu lives in this
    // bar, so it asks the frame itself.
    m_pMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pMenu, &QWidget::customContextMenuRequested, this, [this, parent](QPoint at) {
        QMenu* list = parent->createPopupMenu();
        if (!list) return;
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->popup(m_pMenu->mapToGlobal(at));
    });
    addWidget(m_pMenu);
    return true;
}
