#include "platform/StatusBarPrompts.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

StatusBarPrompts::StatusBarPrompts(QWidget* window, QStatusBar* bar, QString idleText)
    : QObject(window), m_pWindow(window), m_pBar(bar), m_IdleText(std::move(idleText)) {
    // Menus are windows of their own, so their prompts never travel up to this window:
    // catch them wherever they are sent.
    qApp->installEventFilter(this);
    Show(QString());
}

bool StatusBarPrompts::BelongsToWindow(QObject* object) const {
    for (auto* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (widget == m_pWindow) return true;
    }
    return false;
}

bool StatusBarPrompts::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::StatusTip:
        if (!BelongsToWindow(watched)) break;
        Show(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    case QEvent::MouseMove:
        // Qt's menus send no prompt for a disabled item; the user still wants to know what it does.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && BelongsToWindow(menu)) {
            QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (action && !action->isEnabled() && !action->isSeparator()) ShowHighlighted(action->statusTip());
        }
        break;
    case QEvent::Hide:
        // A menu closed: back to the idle text, unless another menu still highlights an item.
        if (qobject_cast<QMenu*>(watched) && BelongsToWindow(watched)) Show(QString());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void StatusBarPrompts::Show(const QString& prompt) {
    if (!prompt.isEmpty()) {
        ShowHighlighted(prompt);
        return;
    }
    // Empty: the prompt of a highlighted item that has none, or nothing highlighted at all.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const bool itemHighlighted = menu && menu->isVisible() && menu->activeAction() && BelongsToWindow(menu);
    m_pBar->showMessage(itemHighlighted ? QString() : m_IdleText);
}

void StatusBarPrompts::ShowHighlighted(const QString& prompt) { m_pBar->showMessage(prompt); }
