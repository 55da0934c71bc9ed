#pragma once

#include <QDockWidget>

class CFrameWndEx;

// A pane beside the view, docked like the bars: on any side the alignment allows, floating, or
// tabbed with another pane. Its bar id is its object name, so that the frame's stored layout
// finds it again; the frame lists it among its bars (with its check mark) and its id is the
// command that shows and hides it. A pane starts hidden.
class CDockablePane : public QDockWidget {
    Q_OBJECT

public:
    CDockablePane() = default;

    // Makes the pane a child of the frame with the title and bar id, docked on the right.
    bool Create(const QString& title, CFrameWndEx* frame, int id, unsigned alignment);
    int GetDlgCtrlID() const { return m_nID; }
    // Sides the pane may dock on (CBRS_ALIGN_... bits).
    void EnableDocking(unsigned alignment);

private:
    int m_nID = 0;
};
