#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

// A strip of button images side by side, each 16 by 15 pixels.
class CMFCToolBarImages {
public:
    QSize GetImageSize() const { return m_ImageSize; }

    // Reads a bitmap file of at most maxBytes bytes. False, with no images, when the file is
    // missing, not a regular file, unreadable, larger than maxBytes or not a bitmap Qt can
    // decode. The size is checked before the file is read, and never more than maxBytes are read.
    bool Load(const QString& path, std::int64_t maxBytes);
    // Decodes a bitmap file's bytes as Load does once it has read them; false, with no images,
    // when they are not a bitmap Qt can decode or promise more pixels than they hold.
    bool LoadBytes(const QByteArray& bytes);

    bool IsValid() const { return !m_Strip.isNull(); }
    int GetCount() const;
    QImage GetImage(int index) const;

private:
    QImage m_Strip;
    QSize m_ImageSize{16, 15};
};
