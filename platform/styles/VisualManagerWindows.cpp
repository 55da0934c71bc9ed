/*
 * Gives the Windows XP look its colours, and adds raised-tab rules to the style sheet it inherits
 * while the 3D-tabs switch is on. The switch is an empty static object. Its reads and writes go to
 * PlatformState::Current(), so every use of m_b3DTabsXPTheme sees one shared value that lasts
 * between calls to StyleSheet.
 */
#include "platform/styles/VisualManagerWindows.h"

#include "platform/PlatformState.h"

CMFCVisualManagerWindows::ThreeDTabsSwitch::operator bool() const { return PlatformState::Current().threeDTabsXPTheme; }

// Declared const so it can be called through the constexpr static member. The write lands in
// PlatformState, not in the object, and returning *this lets assignments be chained.
const CMFCVisualManagerWindows::ThreeDTabsSwitch& CMFCVisualManagerWindows::ThreeDTabsSwitch::operator=(bool on) const {
    PlatformState::Current().threeDTabsXPTheme = on;
    return *this;
}

// Unlike Office XP, the bars and hover fill run as gradients from a near-white top to a beige
// bottom. Menu highlights get their own blue with white text, and corners are rounded by 3.
LookColours CMFCVisualManagerWindows::Colours() const {
    LookColours c;
    c.frame = QColor(0xec, 0xe9, 0xd8);
    c.barTop = QColor(0xfe, 0xfe, 0xfb);
    c.barBottom = QColor(0xec, 0xe9, 0xd8);
    c.barBorder = QColor(0xac, 0xa8, 0x99);
    c.text = Qt::black;
    c.hotFill = QColor(0xfe, 0xfe, 0xfd);
    c.hotFillEnd = QColor(0xeb, 0xea, 0xdb);
    c.hotBorder = QColor(0xce, 0xce, 0xc3);
    c.hotText = Qt::black;
    c.pressedFill = QColor(0xe2, 0xde, 0xcd);
    c.menuHot = QColor(0x31, 0x6a, 0xc5);
    c.menuHotText = Qt::white;
    c.menuBack = c.menuBand = QColor(0xff, 0xff, 0xff);
    c.menuBorder = QColor(0xac, 0xa8, 0x99);
    c.statusTop = c.statusBottom = QColor(0xec, 0xe9, 0xd8);
    c.viewEdge = QColor(0x7f, 0x9d, 0xb9);
    c.radius = 3;
    return c;
}

QString CMFCVisualManagerWindows::StyleSheet() const {
    QString sheet = CMFCVisualManagerOfficeXP::StyleSheet();
    // The test reads PlatformState's value at the moment the sheet is built, so a change to the
    // switch shows only in sheets built after it.
    if (m_b3DTabsXPTheme) {
        sheet += QStringLiteral(
            "QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fefefe, stop:1 #e2e0d6); "
            "border: 1px solid #919b9c; border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px; "
            "padding: 3px 10px; margin-right: 1px; }\n"
            "QTabBar::tab:selected { border-top: 2px solid #ffc83c; background: #fcfcfe; }\n");
    }
    return sheet;
}
