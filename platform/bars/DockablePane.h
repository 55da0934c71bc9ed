#pragma once

#include <QDockWidget>

#include <vector>

class QMainWindow;

// A pane beside the view, docked like the bars: on any side the alignment allows, floating, or
// tabbed with another pane. Its bar id is its object name, so that the frame's stored layout
// finds it again; the frame lists it among its bars (with its check mark) and its id is the
// command that shows and hides it. A pane starts hidden.
class CDockablePane : public QDockWidget {
    Q_OBJECT

public:
    CDockablePane() = default;

    // Makes the pane a child of the main window with the title and bar id, docked on the right;
    // the window watches it for the stored workspace.
    bool Create(const QString& title, QMainWindow* window, int id, unsigned alignment);
    int GetDlgCtrlID() const { return m_nID; }
    // Sides the pane may dock on (CBRS_ALIGN_... bits).
    void EnableDocking(unsigned alignment);
    // Docks the pane on the side given, tabbed with the window's first pane (by bar id) already
    // docked there.
    void DockIn(QMainWindow& window, Qt::DockWidgetArea area);

    // The window's panes, in the order of their bar ids.
    static std::vector<CDockablePane*> PanesOf(const QMainWindow& window);

private:
    int m_nID = 0;
};
