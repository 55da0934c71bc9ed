#pragma once

#include "platform/bars/ToolBar.h"

class CFrameWndEx;
class QMenuBar;

// The frame's menu as a bar that docks and floats like a toolbar. It takes the frame's menu
// over: the frame shows no menu of its own once the bar exists.
class CMFCMenuBar : public CMFCToolBar {
    Q_OBJECT

public:
    // False when the window cannot be made.
    bool Create(CFrameWndEx* parent, unsigned style, int id);
    QMenuBar* GetMenu() const { return m_pMenu; }

private:
    QMenuBar* m_pMenu = nullptr;
};
