#include "ToolBarImages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {
// A bitmap's header can promise a huge picture in a small (compressed) file; the decoder
// refuses to allocate more than this many megabytes.
constexpr int kDecodeLimitMegabytes = 64;
}  // namespace

bool CMFCToolBarImages::Load(const QString& path, std::int64_t maxBytes) {
    m_Strip = QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.size() > maxBytes) return false;
    // The file may grow between the check and the read: read one byte more than allowed.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || bytes.isEmpty()) return false;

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
