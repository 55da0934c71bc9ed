#pragma once

#include <QPainter>
#include <QSize>

// What a view draws on: the painter of a screen paint, of a printed page or of a preview
// page, with the size of the area in device units.
class CDC {
public:
    CDC(QPainter& painter, QSize size, bool printing) : m_Painter(painter), m_Size(size), m_bPrinting(printing) {}

    QPainter& Painter() const { return m_Painter; }
    QSize Size() const { return m_Size; }
    bool IsPrinting() const { return m_bPrinting; }

private:
    QPainter& m_Painter;
    QSize m_Size;
    bool m_bPrinting;
};
