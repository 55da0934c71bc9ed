#pragma once

#include <QStatusBar>

#include <vector>

class QLabel;
class StatusBarPrompts;
class QMainWindow;

// The frame's status bar: the message pane (the highlighted command's prompt, else the idle
// text 57345) and indicator panes.
// An indicator pane shows its string (CAP, NUM, SCRL) only while its key's lock is on; where the
// platform cannot tell the lock state (see KeyLockState.h) the pane stays blank.
class CMFCStatusBar : public QStatusBar {
    Q_OBJECT

public:
    CMFCStatusBar();

    // Makes this the status bar of parent with the bar id; false when the window cannot be
    // made. The style's visibility bit decides whether it shows.
    bool Create(QMainWindow* parent, unsigned style, int id);
    // ids: 0 is the message pane; the others are indicator panes whose texts are the strings of
    // those numbers.
    bool SetIndicators(const unsigned* ids, int count);

    int GetDlgCtrlID() const { return m_nID; }
    // The text a pane shows now (index as in SetIndicators; the message pane's is its message).
    QString GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(m_Panes.size()); }

    // Reads the lock states again.
    void UpdateIndicators();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane {
        unsigned id;
        QLabel* label;  // null for the message pane
    };
    std::vector<Pane> m_Panes;
    int m_nID = 0;
    StatusBarPrompts* m_pPrompts = nullptr;
};
