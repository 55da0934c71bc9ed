#include "platform/bars/MenuBar.h"

#include "platform/FrameWndEx.h"
#include "platform/InjectedFailures.h"

#include <QMenuBar>

bool CMFCMenuBar::Create(CFrameWndEx* parent, unsigned style, int id) {
    if (!parent || StepFails(PlatformStep::MenuBar)) return false;
    CreatePane(parent, style, QMargins(), id);
    // The menu bar is there to stay: it is not in the list of bars the user can hide.
    toggleViewAction()->setVisible(false);
    setAcceptDrops(false);
    m_pMenu = parent->TakeMenuBar();
    m_pMenu->setNativeMenuBar(false);
    addWidget(m_pMenu);
    return true;
}
