#pragma once

#include "platform/bars/ToolBar.h"

class CFrameWndEx;
class QMenuBar;

// The frame's menu as a bar that docks and floats like a toolbar. It takes the frame's menu
// over: the frame shows no menu of its own once the bar exists. Docked on the left or right,
// its menus stand one under the other, each a button that opens the same menu, so that the
// bar is a narrow column.
class CMFCMenuBar : public CMFCToolBar {
    Q_OBJECT

public:
    // False when the window cannot be made.
    bool Create(CFrameWndEx* parent, unsigned style, int id);
    QMenuBar* GetMenu() const { return m_pMenu; }
    // The buttons of the menus while the bar stands upright (hidden otherwise).
    QList<QToolButton*> MenuButtons() const;

private:
    void FollowOrientation(Qt::Orientation orientation);

    QMenuBar* m_pMenu = nullptr;
    QAction* m_pMenuAction = nullptr;      // the menu bar's place in the bar
    QList<QAction*> m_ButtonActions;       // the buttons' places
};
