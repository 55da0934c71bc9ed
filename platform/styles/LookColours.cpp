/*
 * Turns a look's LookColours into every text-and-background pair it styles, and then into a
 * QPalette and a Qt style sheet. TextColoursOf is the shared step: LookPalette and LookStyleSheet
 * both call it, so a pairing changed there reaches both. Disabled text colours are not taken from
 * the look. DisabledText computes them by searching along a mix of the text and one of its
 * backgrounds for a brightness that meets the contrast minimums declared in LookColours.h. Fill
 * decides for each rule between a flat colour and a vertical gradient.
 */
#include "platform/styles/LookColours.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Undoes the sRGB transfer curve for one channel in 0..1: linear below 0.04045 and a 2.4 power
// above it; for example, 0.5 gives about 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// WCAG 2 relative luminance plus its flare term: contrast ratios are quotients of these.
double Brightness(const QColor& c) {
    // Black gives 0.05 and white 1.05, so their quotient is the 21:1 maximum; the three weights
    // sum to 1.
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF()) + 0.05;
}

// Interpolates each channel in gamma-encoded sRGB, not in linear light: share 0 gives a, 1 gives
// b, and 0.5 the channel midpoints; the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * share),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * share),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// The disabled form of `text` on the given backgrounds: a mix of the text and the background
// nearest to it in brightness, placed where both of its contrasts clear their minimums by the
// same factor. When the look's colours leave room for both, both hold.
QColor DisabledText(const QColor& text, std::initializer_list<QColor> backgrounds) {
    const double t = Brightness(text);
    // The text counts as dark only when every background is brighter than it; a single background
    // at or below its brightness makes it light.
    const bool darkText = std::all_of(backgrounds.begin(), backgrounds.end(),
                                      [t](const QColor& b) { return Brightness(b) > t; });
    QColor nearest = *backgrounds.begin();
    // Keeps the darkest background for dark text and the brightest for light text; on ties, dark
    // text keeps the earlier background and light text takes the later one.
    for (const QColor& b : backgrounds) {
        if ((Brightness(b) < Brightness(nearest)) == darkText) nearest = b;
    }
    const double b = Brightness(nearest);
    // d / t = k * kDisabledFromEnabled and b / d = k * kDisabledOnBackground (dark text; the
    // quotients turn over for light text).
    const double ratio = kDisabledFromEnabled / kDisabledOnBackground;
    // Solving d/t = k·2.5 and b/d = k·3 for d gives d = √(t·b·2.5/3), and light text divides by
    // the ratio instead. For black text on white, t = 0.05 and b = 1.05, so the target is about
    // 0.209, and both contrasts (4.18 and 5.02) come out about 1.67 times their minimums.
    const double target = std::sqrt(t * b * (darkText ? ratio : 1.0 / ratio));
    // Bisection over the mix share, where share 0 is the text itself and 1 the chosen background;
    // 30 halvings leave an interval under 1e-9 wide, far finer than the 8-bit rounding below.
    double low = 0.0, high = 1.0;
    for (int step = 0; step < 30; ++step) {
        // While the mix is still on the text's side of the target (darker for dark text, brighter
        // for light text), the lower bound moves up; otherwise the upper bound moves down.
        const double share = (low + high) / 2;
        ((Brightness(Mix(text, nearest, share)) < target) == darkText ? low : high) = share;
    }
    const QColor mixed = Mix(text, nearest, (low + high) / 2);
    // As a style sheet names it: whole 8-bit channels.
    return QColor(mixed.red(), mixed.green(), mixed.blue());
}

// A vertical gradient from the top edge (y1 0) to the bottom (y2 1); name() writes #rrggbb, so any
// alpha is dropped.
QString Gradient(const QColor& top, const QColor& bottom) {
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(top.name(), bottom.name());
}

// A rule's background: a colour, or a gradient from top to bottom.
QString Fill(const TextOnBackground& t) {
    // An invalid end, or an end equal to the start, gives a flat colour, so a look sets hotFillEnd
    // to hotFill to get a flat hot item.
    return t.backgroundEnd.isValid() && t.backgroundEnd != t.background ? Gradient(t.background, t.backgroundEnd)
                                                                        : t.background.name();
}

}  // namespace

LookTextColours TextColoursOf(const LookColours& c) {
    const QColor menuHotText = c.menuHotText.isValid() ? c.menuHotText : c.hotText;
    // A valid menuHot gives menu items a flat highlight of their own; otherwise they borrow the
    // tool buttons' hot fill and its gradient end.
    const TextOnBackground menuHot = c.menuHot.isValid() ? TextOnBackground{menuHotText, c.menuHot, {}}
                                                         : TextOnBackground{menuHotText, c.hotFill, c.hotFillEnd};
    // Menu bar items and tool buttons sit on the same bar gradient, from barTop to barBottom.
    const TextOnBackground onBar{c.text, c.barTop, c.barBottom};
    LookTextColours t;
    t.menuBarItem = onBar;
    t.menuBarItemSelected = menuHot;
    // The open item joins its menu: the menu's text on the menu's background.
    t.menuBarItemPressed = {c.text, c.menuBack, {}};
    t.menuItem = {c.text, c.menuBack, {}};
    t.menuItemSelected = menuHot;
    t.menuItemDisabled = {DisabledText(c.text, {c.menuBack}), c.menuBack, {}};
    t.toolButton = onBar;
    t.toolButtonHot = {c.hotText, c.hotFill, c.hotFillEnd};
    t.toolButtonPressed = {c.hotText, c.pressedFill, {}};
    // Both ends of the bar gradient count as backgrounds, so the disabled label keeps its contrast
    // wherever it sits on the bar.
    t.toolButtonDisabled = {DisabledText(c.text, {c.barTop, c.barBottom}), c.barTop, c.barBottom};
    t.statusBar = {c.text, c.statusTop, c.statusBottom};
    t.dialog = {c.text, c.frame, {}};
    // Disabled labels on the dialog's background and disabled push buttons on the button colour.
    t.dialogDisabled = {DisabledText(c.text, {c.frame, c.barBottom}), c.frame, c.barBottom};
    return t;
}

QPalette LookPalette(const LookColours& c) {
    const LookTextColours t = TextColoursOf(c);
    // QPalette(button, window) first fills every role with shades derived from barBottom and
    // frame; the lines below then overwrite the roles the look fixes.
    QPalette palette(c.barBottom, c.frame);
    palette.setColor(QPalette::Window, t.dialog.background);
    palette.setColor(QPalette::WindowText, t.dialog.text);
    // The button colour is dialogDisabled.backgroundEnd, which TextColoursOf sets to barBottom:
    // the background the disabled button text was computed against.
    palette.setColor(QPalette::Button, t.dialogDisabled.backgroundEnd);
    palette.setColor(QPalette::ButtonText, t.dialog.text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, c.menuBack);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, c.hotBorder);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // Only disabled labels and button texts get the computed colour; disabled text in the white
    // boxes uses a fixed grey.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, t.dialogDisabled.text);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, t.dialogDisabled.text);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8d, 0x8d, 0x8d));
    return palette;
}

QString LookStyleSheet(const LookColours& c) {
    const LookTextColours t = TextColoursOf(c);
    // With sunkenEdge, bars get a raised 2px outset border; otherwise they get a flat 1px line.
    const QString edge = c.sunkenEdge ? QStringLiteral("2px outset %1").arg(c.barBorder.name())
                                      : QStringLiteral("1px solid %1").arg(c.barBorder.name());
    const QString radius = QString::number(c.radius);
    // A flat menuHot highlight gets a border of the same colour; otherwise the border is
    // hotBorder, as on tool buttons.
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
    // After the hover and pressed rules, so that a disabled button under the mouse stays as it is.
    sheet += QStringLiteral("QToolBar QToolButton:disabled { background: transparent; border: 1px solid transparent; "
                            "color: %1; }\n")
                 .arg(t.toolButtonDisabled.text.name());
    sheet += QStringLiteral("QToolBar QToolButton::menu-indicator { image: none; width: 0px; }\n");
    sheet += QStringLiteral("QMenuBar { background: transparent; color: %1; }\n").arg(t.menuBarItem.text.name());
    sheet += QStringLiteral("QMenuBar::item { background: transparent; padding: 3px 8px; border: 1px solid transparent; "
                            "border-radius: %1px; }\n")
                 .arg(radius);
    sheet += QStringLiteral("QMenuBar::item:selected { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuBarItemSelected), menuHotBorder, t.menuBarItemSelected.text.name());
    sheet += QStringLiteral("QMenuBar::item:pressed { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuBarItemPressed), c.menuBorder.name(), t.menuBarItemPressed.text.name());
    // A hard-edged horizontal gradient: menuBand covers the left 12% of the menu's width (stops 0
    // to 0.12) and menuBack fills from 0.121 on, making the band behind item icons.
    sheet += QStringLiteral("QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:0.12 %1, "
                            "stop:0.121 %2, stop:1 %2); border: 1px solid %3; color: %4; padding: 2px; }\n")
                 .arg(c.menuBand.name(), t.menuItem.background.name(), c.menuBorder.name(), t.menuItem.text.name());
    sheet += QStringLiteral("QMenu::item { padding: 3px 24px 3px 28px; border: 1px solid transparent; "
                            "border-radius: %1px; background: transparent; }\n")
                 .arg(radius);
    sheet += QStringLiteral("QMenu::item:selected { background: %1; border: 1px solid %2; color: %3; }\n")
                 .arg(Fill(t.menuItemSelected), menuHotBorder, t.menuItemSelected.text.name());
    // A disabled item under the mouse keeps the menu's background: only the hot border shows.
    sheet += QStringLiteral("QMenu::item:disabled { background: transparent; color: %1; }\n")
                 .arg(t.menuItemDisabled.text.name());
    sheet += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 3px 2px 3px 30px; }\n")
                 .arg(c.barBorder.name());
    sheet += QStringLiteral("QMenu::icon { padding-left: 4px; }\n");
    sheet += QStringLiteral("QStatusBar { background: %1; color: %2; border-top: 1px solid %3; }\n")
                 .arg(Fill(t.statusBar), t.statusBar.text.name(), c.barBorder.name());
    sheet += QStringLiteral("QStatusBar QLabel { color: %1; padding: 0px 4px; }\n").arg(t.statusBar.text.name());
    sheet += QStringLiteral("QStatusBar::item { border: %1; }\n")
                 .arg(c.sunkenEdge ? QStringLiteral("1px inset %1").arg(c.barBorder.name())
                                   : QStringLiteral("1px solid %1").arg(c.barBorder.name()));
    // Matches only a QStackedWidget whose object name is clientArea.
    sheet += QStringLiteral("QStackedWidget#clientArea { border: %1; }\n")
                 .arg(c.sunkenEdge ? QStringLiteral("2px inset %1").arg(c.viewEdge.name())
                                   : QStringLiteral("1px solid %1").arg(c.viewEdge.name()));
    return sheet;
}
