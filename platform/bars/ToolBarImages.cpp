#include "platform/bars/ToolBarImages.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {
// A bitmap's header can promise a huge picture in a small (compressed) file; the decoder
// refuses to allocate more than this many megabytes.
constexpr int kDecodeLimitMegabytes = 64;
// The file must hold all the pixels its header promises; the decoder would make up the rest.
// Compressed bitmaps have no fixed size and are left to the decoder.
bool PixelsFit(const QByteArray& bytes) {
    constexpr int kHeaders = 14 + 16;
    if (bytes.size() < kHeaders || !bytes.startsWith("BM")) return false;
    const auto u32 = [&bytes](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&bytes](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const quint32 offset = u32(10);
    const quint32 headerSize = u32(14);
    if (headerSize < 40 || bytes.size() < 14 + 40) return true;  // old headers: the decoder checks them
    const qint64 width = qint32(u32(18));
    const qint64 height = std::abs(qint64(qint32(u32(22))));
    const quint16 bitsPerPixel = u16(28);
    const quint32 compression = u32(30);
    if (compression != 0 && compression != 3) return true;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // Compared by division: a header may promise more rows of more bytes than 64 bits count.
    const qint64 available = bytes.size() - qint64(offset);
    if (width <= 0 || available < 0) return false;
    return rowBytes == 0 || height <= available / rowBytes;
}

}  // namespace

bool CMFCToolBarImages::Load(const QString& path, std::int64_t maxBytes) {
    m_Strip = QImage();
    // Only a regular file: reading a FIFO would wait for a writer, a device might never end.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > maxBytes) return false;
    // The file may grow between the check and the read: read one byte more than allowed.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return false;
    return LoadBytes(bytes);
}

bool CMFCToolBarImages::LoadBytes(const QByteArray& bytes) {
    m_Strip = QImage();
    if (!PixelsFit(bytes)) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kDecodeLimitMegabytes);
    QImage image = reader.read();
    if (image.isNull()) return false;
    m_Strip = std::move(image);
    return true;
}

int CMFCToolBarImages::GetCount() const {
    if (m_Strip.isNull() || m_ImageSize.width() <= 0) return 0;
    return m_Strip.width() / m_ImageSize.width();
}

QImage CMFCToolBarImages::GetImage(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return m_Strip.copy(index * m_ImageSize.width(), 0, m_ImageSize.width(),
                        std::min(m_ImageSize.height(), m_Strip.height()));
}
