/*
 * Holds the one visual manager in the shared platform state and applies its look: a Qt style
 * wrapped in LookStyle, the application palette, and a style sheet set on each top-level main
 * window. SetDefaultManager installs a manager, applies it and resets docking to standard.
 * Subclasses change the look by overriding StyleName, Colours and StyleSheet, which Apply reads
 * through virtual calls. The base class's Colours is a grey scheme with a navy highlight and
 * sunken edges.
 */
#include "platform/styles/VisualManager.h"

#include "platform/PlatformState.h"
#include "platform/styles/DockingManager.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <QStyleFactory>

namespace {

// The look's style, with two things of ours: a menu item of a radio group shows a dot, not a
// check mark (the bars' style sheet leaves the mark to the style, and not every style
// tells the two apart); and the buttons of message boxes and dialogs carry no icons, as on
// Windows, whatever the desktop's theme says.
class LookStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Answering 0 hides the icons of every dialog button box, whatever the wrapped style would
        // say.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Only the check mark of an exclusive menu item is redrawn here; every other primitive,
        // and the marks of non-exclusive items, go to the wrapped style.
        if (element != PE_IndicatorMenuCheckMark || !item || item->checkType != QStyleOptionMenuItem::Exclusive) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // An unchecked radio item draws nothing.
        if (!item->checked) return;
        // The dot's diameter is half the shorter side of the indicator rectangle, at least 4
        // pixels; a 16×14 rectangle gives 7.
        const int diameter = std::max(4, std::min(option->rect.width(), option->rect.height()) / 2);
        QRect dot(0, 0, diameter, diameter);
        dot.moveCenter(option->rect.center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // A selected item draws the dot in the highlighted-text colour, so that it stays visible
        // on the highlight.
        painter->setBrush(option->palette.color(option->state & State_Selected ? QPalette::HighlightedText
                                                                                : QPalette::WindowText));
        painter->drawEllipse(dot);
        painter->restore();
    }
};

}  // namespace

CMFCVisualManager* CMFCVisualManager::GetInstance() { return PlatformState::Current().visualManager.get(); }

void CMFCVisualManager::SetDefaultManager(std::unique_ptr<CMFCVisualManager> manager) {
    std::shared_ptr<CMFCVisualManager>& current = PlatformState::Current().visualManager;
    // The new manager replaces the one in force; it must not be null, since Apply is called
    // through it on the next line.
    current = std::move(manager);
    current->Apply();
    // SetDockingMode also reapplies the dock options to every main window.
    CDockingManager::SetDockingMode(DT_STANDARD);
}

LookColours CMFCVisualManager::Colours() const {
    LookColours c;
    c.frame = QColor(0xd4, 0xd0, 0xc8);
    c.barTop = c.barBottom = QColor(0xd4, 0xd0, 0xc8);
    c.barBorder = QColor(0x80, 0x80, 0x80);
    c.text = Qt::black;
    c.hotFill = c.hotFillEnd = QColor(0xd4, 0xd0, 0xc8);
    c.hotBorder = QColor(0x0a, 0x24, 0x6a);
    c.hotText = Qt::black;
    c.pressedFill = QColor(0xc0, 0xbc, 0xb4);
    c.menuHot = QColor(0x0a, 0x24, 0x6a);
    c.menuHotText = Qt::white;
    c.menuBack = c.menuBand = QColor(0xd4, 0xd0, 0xc8);
    c.menuBorder = QColor(0x40, 0x40, 0x40);
    c.statusTop = c.statusBottom = QColor(0xd4, 0xd0, 0xc8);
    c.viewEdge = QColor(0xa0, 0xa0, 0xa0);
    c.sunkenEdge = true;
    return c;
}

void CMFCVisualManager::Apply() const {
    // Without a QApplication nothing is applied, though SetDefaultManager has already stored the
    // manager.
    if (!qApp) return;
    const LookColours colours = Colours();
    // An unknown style name leaves the current application style in place; otherwise QApplication
    // takes ownership of the proxy, and the proxy takes ownership of the base style.
    if (QStyle* style = QStyleFactory::create(StyleName())) QApplication::setStyle(new LookStyle(style));
    QApplication::setPalette(LookPalette(colours));
    // The sheet is built once and set on each main window only; other top-level windows, such as
    // dialogs, get just the style and the palette.
    const QString sheet = StyleSheet();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<QMainWindow*>(widget)) {
            frame->setStyleSheet(sheet);
            frame->update();
        }
    }
}

#include "VisualManager.moc"
