#pragma once

#include <QObject>
#include <QString>

class QStatusBar;
class QWidget;

// The prompt in a status bar's message pane: while a menu item is highlighted (in the window's
// menus or its context menus) or the mouse points at a bar button, the pane shows that
// command's prompt, which is empty for a command without one; otherwise it shows the idle
// text ("Ready").
class StatusBarPrompts : public QObject {
    Q_OBJECT

public:
    // Lives as long as the window; bar is where the prompts go.
    StatusBarPrompts(QWidget* window, QStatusBar* bar, QString idleText);

    const QString& IdleText() const { return m_IdleText; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool BelongsToWindow(QObject* object) const;
    // A prompt from Qt; an empty one means the item has none or nothing is highlighted.
    void Show(const QString& prompt);
    void ShowHighlighted(const QString& prompt);

    QWidget* m_pWindow;
    QStatusBar* m_pBar;
    QString m_IdleText;
};
