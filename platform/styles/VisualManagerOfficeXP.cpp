/*
 * Fills the Office XP palette: bars whose top and bottom share one flat colour, a pale blue hover
 * fill with a darker blue border, and a light menu background beside a greyer image band. Members
 * it does not set, such as menuHot and radius, keep LookColours' defaults.
 */
#include "platform/styles/VisualManagerOfficeXP.h"

LookColours CMFCVisualManagerOfficeXP::Colours() const {
    LookColours c;
    c.frame = QColor(0xe6, 0xe4, 0xdd);
    c.barTop = c.barBottom = QColor(0xef, 0xed, 0xe6);
    c.barBorder = QColor(0xa6, 0xa3, 0x99);
    c.text = Qt::black;
    c.hotFill = c.hotFillEnd = QColor(0xc1, 0xd2, 0xee);
    c.hotBorder = QColor(0x31, 0x6a, 0xc5);
    c.hotText = Qt::black;
    c.pressedFill = QColor(0x98, 0xb5, 0xe2);
    c.menuBack = QColor(0xfc, 0xfc, 0xf9);
    c.menuBand = QColor(0xdb, 0xd8, 0xd1);
    c.menuBorder = QColor(0x66, 0x66, 0x66);
    c.statusTop = c.statusBottom = QColor(0xe6, 0xe4, 0xdd);
    c.viewEdge = QColor(0xa6, 0xa3, 0x99);
    return c;
}
