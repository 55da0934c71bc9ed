#include "platform/bars/StoredLayout.h"

#include <QDataStream>

namespace bars {

namespace {

// The markers of QMainWindow's state (Qt 6), which the frame writes with version 0.
constexpr int kVersionMarker = 0xff;
constexpr quint8 kDockAreas = 0xfd;
constexpr quint8 kToolBars = 0xfe;
constexpr quint8 kToolBarsWithGeometry = 0xfc;
constexpr quint8 kTabbed = 0xfa;
constexpr quint8 kSequence = 0xfc;
constexpr quint8 kWidget = 0xfb;
constexpr int kAreas = 4;     // left, right, top, bottom
constexpr int kDeepest = 16;  // panes split in panes

class LayoutReader {
public:
    explicit LayoutReader(const QByteArray& layout) : m_Stream(layout) {}

    bool Whole() {
        qint32 marker = 0, version = 0;
        m_Stream >> marker >> version;
        if (!Ok() || marker != kVersionMarker || version != 0) return false;
        while (!m_Stream.atEnd()) {
            quint8 part = 0;
            m_Stream >> part;
            if (part == kDockAreas) {
                if (!DockAreas()) return false;
            } else if (part == kToolBars || part == kToolBarsWithGeometry) {
                if (!ToolBars(part == kToolBarsWithGeometry)) return false;
            } else {
                return false;  // floating tab groups and the like: the frame writes none
            }
        }
        return Ok();
    }

private:
    bool Ok() const { return m_Stream.status() == QDataStream::Ok; }

    void SkipInts(int count) {
        for (qint32 value = 0; count > 0; --count) m_Stream >> value;
    }

    bool SkipName() {
        quint32 bytes = 0;
        m_Stream >> bytes;
        if (!Ok()) return false;
        if (bytes == 0xffffffffu) return true;  // a null text
        return m_Stream.skipRawData(static_cast<int>(std::min<quint32>(bytes, 0x7fffffff))) == static_cast<qint64>(bytes);
    }

    bool DockAreas() {
        qint32 count = 0;
        m_Stream >> count;
        if (!Ok() || count < 0 || count > kAreas) return false;
        for (qint32 i = 0; i < count; ++i) {
            qint32 area = -1;
            m_Stream >> area;
            if (!Ok() || area < 0 || area >= kAreas) return false;
            SkipInts(2);  // its size
            if (!Panes(0)) return false;
        }
        SkipInts(2 + 4);  // the central widget's size, the corners' owners
        return Ok();
    }

    // One area's panes: in a row or column, or tabbed; each a dock widget or panes again.
    bool Panes(int depth) {
        if (depth > kDeepest) return false;
        quint8 kind = 0;
        m_Stream >> kind;
        if (kind == kTabbed) SkipInts(1);  // the current tab
        else if (kind != kSequence) return false;
        quint8 orientation = 0;
        qint32 count = 0;
        m_Stream >> orientation >> count;
        if (!Ok() || count < 0) return false;
        for (qint32 i = 0; i < count; ++i) {
            quint8 item = 0;
            m_Stream >> item;
            if (item == kWidget) {
                quint8 flags = 0;
                if (!SkipName()) return false;
                m_Stream >> flags;
                SkipInts(4);  // place and size, or the floating geometry
            } else if (item == kSequence) {
                SkipInts(4);
                if (!Panes(depth + 1)) return false;
            } else {
                return false;
            }
            if (!Ok()) return false;
        }
        return Ok();
    }

    bool ToolBars(bool withGeometry) {
        qint32 lines = 0;
        m_Stream >> lines;
        if (!Ok() || lines < 0) return false;
        for (qint32 line = 0; line < lines; ++line) {
            qint32 area = -1, count = 0;
            m_Stream >> area >> count;
            if (!Ok() || area < 0 || area >= kAreas || count < 0) return false;
            for (qint32 i = 0; i < count; ++i) {
                quint8 shown = 0;
                if (!SkipName()) return false;
                m_Stream >> shown;
                SkipInts(withGeometry ? 4 : 2);  // place and size, and the geometry
                if (!Ok()) return false;
            }
        }
        return Ok();
    }

    QDataStream m_Stream;
};

}  // namespace

bool IsRestorableLayout(const QByteArray& layout) { return LayoutReader(layout).Whole(); }

}  // namespace bars
