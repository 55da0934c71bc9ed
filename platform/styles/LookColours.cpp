#include "platform/styles/LookColours.h"

namespace {

QString Gradient(const QColor& top, const QColor& bottom) {
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(top.name(), bottom.name());
}

// A rule's background: a colour, or a gradient from top to bottom.
QString Fill(const TextOnBackground& t) {
    return t.backgroundEnd.isValid() && t.backgroundEnd != t.background ? Gradient(t.background, t.backgroundEnd)
                                                                        : t.background.name();
}

}  // namespace

LookTextColours TextColoursOf(const LookColours& c) {
    const QColor menuHotText = c.menuHotText.isValid() ? c.menuHotText : c.hotText;
    const TextOnBackground menuHot = c.menuHot.isValid() ? TextOnBackground{menuHotText, c.menuHot, {}}
                                                         : TextOnBackground{menuHotText, c.hotFill, c.hotFillEnd};
    const TextOnBackground onBar{c.text, c.barTop, c.barBottom};
    // Grey enough to tell from enabled text, still readable: light text dimmed on dark looks.
    const QColor disabled = c.text.lightness() > 128 ? c.text.darker(150) : QColor(0x5c, 0x5c, 0x5c);
    LookTextColours t;
    t.menuBarItem = onBar;
    t.menuBarItemSelected = menuHot;
    // The open item joins its menu: the menu's text on the menu's background.
    t.menuBarItemPressed = {c.text, c.menuBack, {}};
    t.menuItem = {c.text, c.menuBack, {}};
    t.menuItemSelected = menuHot;
    t.menuItemDisabled = {disabled, c.menuBack, {}};
    t.toolButton = onBar;
    t.toolButtonHot = {c.hotText, c.hotFill, c.hotFillEnd};
    t.toolButtonPressed = {c.hotText, c.pressedFill, {}};
    t.statusBar = {c.text, c.statusTop, c.statusBottom};
    t.dialog = {c.text, c.frame, {}};
    // Disabled labels on the dialog's background and disabled push buttons on the button colour.
    t.dialogDisabled = {disabled, c.frame, c.barBottom};
    return t;
}

QPalette LookPalette(const LookColours& c) {
    const LookTextColours t = TextColoursOf(c);
    QPalette palette(c.barBottom, c.frame);
    palette.setColor(QPalette::Window, t.dialog.background);
    palette.setColor(QPalette::WindowText, t.dialog.text);
    palette.setColor(QPalette::Button, t.dialogDisabled.backgroundEnd);
    palette.setColor(QPalette::ButtonText, t.dialog.text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, c.menuBack);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, c.hotBorder);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, t.dialogDisabled.text);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, t.dialogDisabled.text);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8d, 0x8d, 0x8d));
    return palette;
}

QString LookStyleSheet(const LookColours& c) {
    const LookTextColours t = TextColoursOf(c);
    const QString edge = c.sunkenEdge ? QStringLiteral("2px outset %1").arg(c.barBorder.name())
                                      : QStringLiteral("1px solid %1").arg(c.barBorder.name());
    const QString radius = QString::number(c.radius);
    const QString menuHotBorder = (c.menuHot.isValid() ? c.menuHot : c.hotBorder).name();
    QString sheet;
    sheet += QStringLiteral("QMainWindow { background: %1; }\n").arg(c.frame.name());
    sheet += QStringLiteral("QMainWindow::separator { background: %1; width: 4px; height: 4px; }\n").arg(c.frame.name());
    sheet += QStringLiteral("QToolBar { background: %1; border: %2; spacing: 1px; padding: 1px; color: %3; }\n")
                 .arg(Fill(t.toolButton), edge, t.toolButton.text.name());
    sheet += QStringLiteral("QToolBar::handle { background: %1; width: 3px; height: 3px; margin: 2px; }\n")
                 .arg(c.barBorder.name());
    sheet += QStringLiteral("QToolBar QToolButton { background: transparent; border: 1px solid transparent; "
                            "border-radius: %1px; padding: 2px; color: %2; }\n")
                 .arg(radius, t.toolButton.text.name());
    sheet += QStringLiteral("QToolBar QToolButton:hover { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.toolButtonHot), c.hotBorder.name(), t.toolButtonHot.text.name());
    sheet += QStringLiteral("QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: %1; "
                            "border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.toolButtonPressed), c.hotBorder.name(), t.toolButtonPressed.text.name());
    sheet += QStringLiteral("QToolBar QToolButton::menu-indicator { image: none; width: 0px; }\n");
    sheet += QStringLiteral("QMenuBar { background: transparent; color: %1; }\n").arg(t.menuBarItem.text.name());
    sheet += QStringLiteral("QMenuBar::item { background: transparent; padding: 3px 8px; border: 1px solid transparent; "
                            "border-radius: %1px; }\n")
                 .arg(radius);
    sheet += QStringLiteral("QMenuBar::item:selected { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuBarItemSelected), menuHotBorder, t.menuBarItemSelected.text.name());
    sheet += QStringLiteral("QMenuBar::item:pressed { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuBarItemPressed), c.menuBorder.name(), t.menuBarItemPressed.text.name());
    sheet += QStringLiteral("QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:0.12 %1, "
                            "stop:0.121 %2, stop:1 %2); border: 1px solid %3; color: %4; padding: 2px; }\n")
                 .arg(c.menuBand.name(), t.menuItem.background.name(), c.menuBorder.name(), t.menuItem.text.name());
    sheet += QStringLiteral("QMenu::item { padding: 3px 24px 3px 28px; border: 1px solid transparent; "
                            "border-radius: %1px; background: transparent; }\n")
                 .arg(radius);
    sheet += QStringLiteral("QMenu::item:selected { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuItemSelected), menuHotBorder, t.menuItemSelected.text.name());
    sheet += QStringLiteral("QMenu::item:disabled { color: %1; }\n").arg(t.menuItemDisabled.text.name());
    sheet += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 3px 2px 3px 30px; }\n")
                 .arg(c.barBorder.name());
    sheet += QStringLiteral("QMenu::icon { padding-left: 4px; }\n");
    sheet += QStringLiteral("QStatusBar { background: %1; color: %2; border-top: 1px solid %3; }\n")
                 .arg(Fill(t.statusBar), t.statusBar.text.name(), c.barBorder.name());
    sheet += QStringLiteral("QStatusBar QLabel { color: %1; padding: 0px 4px; }\n").arg(t.statusBar.text.name());
    sheet += QStringLiteral("QStatusBar::item { border: %1; }\n")
                 .arg(c.sunkenEdge ? QStringLiteral("1px inset %1").arg(c.barBorder.name())
                                   : QStringLiteral("1px solid %1").arg(c.barBorder.name()));
    sheet += QStringLiteral("QStackedWidget#clientArea { border: %1; }\n")
                 .arg(c.sunkenEdge ? QStringLiteral("2px inset %1").arg(c.viewEdge.name())
                                   : QStringLiteral("1px solid %1").arg(c.viewEdge.name()));
    return sheet;
}
