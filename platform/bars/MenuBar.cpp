#include "platform/bars/MenuBar.h"

#include "platform/FrameWndEx.h"
#include "platform/InjectedFailures.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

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
    m_pMenuAction = addWidget(m_pMenu);
    connect(this, &QToolBar::orientationChanged, this, &CMFCMenuBar::FollowOrientation);
    FollowOrientation(orientation());
    return true;
}

QList<QToolButton*> CMFCMenuBar::MenuButtons() const {
    QList<QToolButton*> buttons;
    for (QAction* place : m_ButtonActions) {
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(place))) buttons.append(button);
    }
    return buttons;
}

void CMFCMenuBar::FollowOrientation(Qt::Orientation orientation) {
    const bool upright = orientation == Qt::Vertical;
    if (upright && m_ButtonActions.isEmpty()) {
        // The menu bar's own popups: one menu, whichever way it is opened.
        for (QAction* item : m_pMenu->actions()) {
            if (!item->menu()) continue;
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("uprightMenuButton"));
            button->setText(item->text());
            button->setMenu(item->menu());
            button->setPopupMode(QToolButton::InstantPopup);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            m_ButtonActions.append(addWidget(button));
        }
    }
    m_pMenuAction->setVisible(!upright);
    for (QAction* place : m_ButtonActions) place->setVisible(upright);
}
