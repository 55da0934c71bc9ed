/*
 * Writes QImages as BMP and ICO bytes by hand, all fields little-endian through Put16 and Put32.
 * BitmapFileData puts a 14-byte file header before the info header, palette and bottom-up pixel
 * rows. IconFileData first encodes every image, then writes the 6-byte header and one 16-byte
 * entry per image, whose offsets point to the data that follows. The Write functions return false
 * when the file cannot be opened or not every byte is written.
 */
#include "res/export/WindowsImageFiles.h"

#include <QBuffer>
#include <QFile>

namespace {

// Low byte first: 0x1234 becomes 34 12.
void Put16(QByteArray& out, unsigned value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, unsigned value) {
    // Low half first, so the four bytes run from lowest to highest.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Rounds the row's bits up to whole 32-bit words. Width 15 at 4 bits is 60 bits, so (60+31)/32 = 2
// words = 8 bytes. Width 16 at 1 bit gives 4 bytes.
int RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// BITMAPINFOHEADER; an icon image gives twice its height (colour rows, then the mask).
void PutInfoHeader(QByteArray& out, int width, int height, int bitsPerPixel, int colours, int imageBytes) {
    // The header's own size. Its eleven fields add up to 40 bytes.
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(width));
    // A positive height marks the rows as bottom-up, which is why the row writers start at the
    // last row.
    Put32(out, static_cast<unsigned>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bitsPerPixel));
    Put32(out, 0);  // no compression
    Put32(out, static_cast<unsigned>(imageBytes));
    Put32(out, 0);
    Put32(out, 0);
    // Colours used. It is 0 when there is no palette.
    Put32(out, static_cast<unsigned>(colours));
    Put32(out, 0);
}

void PutPalette(QByteArray& out, const QList<QRgb>& palette) {
    // Four bytes per colour: blue, green, red, then a zero. Sixteen colours make 64 bytes, and an
    // empty palette writes nothing.
    for (const QRgb colour : palette) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
}

// Rows bottom-up, each padded to four bytes. indexOf gives a pixel's palette index (4 and 8
// bits); at 24 and 32 bits the colour itself is written.
QByteArray PixelRows(const QImage& image, int bitsPerPixel, const QList<QRgb>& palette) {
    QByteArray rows;
    // Converting to ARGB32 lets pixel() give the colour whatever the source format, indexed ones
    // included.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (bitsPerPixel <= 8) {
                // Forcing alpha to 255 makes the pixel match the opaque palette entries even where
                // it is transparent. A colour missing from the palette gives -1, which becomes
                // index 0.
                const int index = std::max(0, static_cast<int>(palette.indexOf(pixel | 0xFF000000u)));
                if (bitsPerPixel == 8) {
                    row.append(static_cast<char>(index));
                } else if (x % 2 == 0) {
                    // At 4 bits two pixels share a byte. The even pixel takes the high nibble and
                    // the odd one is ORed into the low nibble, so indices 3 and 10 give 0x3A.
                    row.append(static_cast<char>(index << 4));
                } else {
                    row.back() = static_cast<char>(row.back() | index);
                }
                continue;
            }
            row.append(static_cast<char>(qBlue(pixel)));
            row.append(static_cast<char>(qGreen(pixel)));
            row.append(static_cast<char>(qRed(pixel)));
            if (bitsPerPixel == 32) row.append(static_cast<char>(qAlpha(pixel)));
        }
        // Pads with zeros to the word boundary. Width 15 at 24 bits gives 45 bytes padded to 48.
        // At 4 bits the odd last pixel leaves the low nibble zero.
        row.resize(RowBytes(argb.width(), bitsPerPixel), '\0');
        rows += row;
    }
    return rows;
}

// The icon's transparency mask: one bit per pixel, set where the pixel is clear.
QByteArray MaskRows(const QImage& image) {
    QByteArray rows;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() - 1; y >= 0; --y) {
        // Each row starts all zero, meaning every pixel opaque, and is sized for one bit per
        // pixel.
        QByteArray row(RowBytes(argb.width(), 1), '\0');
        for (int x = 0; x < argb.width(); ++x) {
            // Alpha below 128 sets the bit, leftmost pixel in the high bit: x = 9 sets 0x40 in
            // byte 1.
            if (qAlpha(argb.pixel(x, y)) < 128) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        rows += row;
    }
    return rows;
}

QByteArray IconImageData(const IconImage& icon, const QList<QRgb>& palette) {
    const QImage& image = icon.image;
    // An image this wide is stored as its whole PNG stream, with no header, palette or mask.
    if (image.width() >= 256) {
        // The largest image goes in as PNG, as icon files hold it.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    const QByteArray pixels = PixelRows(image, icon.bitsPerPixel, palette);
    const QByteArray mask = MaskRows(image);
    QByteArray data;
    // The image size counts colour rows and mask rows together. A 32-pixel image at 4 bits has
    // 32×16 + 32×4 = 640 bytes, and with the 40-byte header and 64-byte palette the entry is 744
    // bytes.
    PutInfoHeader(data, image.width(), image.height() * 2, icon.bitsPerPixel, static_cast<int>(palette.size()),
                  static_cast<int>(pixels.size() + mask.size()));
    PutPalette(data, palette);
    return data + pixels + mask;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // Truncate leaves no tail of a longer earlier file. A short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

}  // namespace

QByteArray BitmapFileData(const QImage& bitmap) {
    // An Indexed8 image with at most 16 colours is written at 4 bits, a larger table at 8 bits,
    // and any other format at 24 bits with no palette.
    const bool indexed = bitmap.format() == QImage::Format_Indexed8;
    const QList<QRgb> palette = indexed ? bitmap.colorTable() : QList<QRgb>();
    const int bitsPerPixel = indexed ? (palette.size() <= 16 ? 4 : 8) : 24;
    QImage colours = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels = PixelRows(colours, bitsPerPixel, palette);
    QByteArray info;
    PutInfoHeader(info, bitmap.width(), bitmap.height(), bitsPerPixel, static_cast<int>(palette.size()),
                  static_cast<int>(pixels.size()));
    PutPalette(info, palette);
    // The file header: "BM", the file size, four zero bytes, then the offset of the pixels. For
    // the 128-by-15 toolbar at 4 bits, the rows are 64×15 = 960 bytes and header plus palette is
    // 104, so the size is 1078 and the offset 118.
    QByteArray file("BM");
    Put32(file, static_cast<unsigned>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<unsigned>(14 + info.size()));
    return file + info + pixels;
}

QByteArray IconFileData(const std::vector<IconImage>& images, const QList<QRgb>& sixteenColours,
                        const QList<QRgb>& twoHundredFiftySixColours) {
    // Every image is encoded before the directory, because each entry needs its size.
    std::vector<QByteArray> data;
    for (const IconImage& image : images) {
        // The palette follows the depth. 32-bit images get none.
        const QList<QRgb> palette = image.bitsPerPixel == 4   ? sixteenColours
                                    : image.bitsPerPixel == 8 ? twoHundredFiftySixColours
                                                              : QList<QRgb>();
        data.push_back(IconImageData(image, palette));
    }
    QByteArray file;
    // Reserved zero, then type 1, then the image count.
    Put16(file, 0);
    Put16(file, 1);  // icon
    Put16(file, static_cast<unsigned>(images.size()));
    // The first image starts after the header and all the entries: 13 images give 6 + 13×16 = 214.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].image.width();
        // A width of 256 or more is written as 0. The height byte repeats the width.
        file.append(static_cast<char>(side >= 256 ? 0 : side));
        file.append(static_cast<char>(side >= 256 ? 0 : side));
        // The colour count is 16 at 4 bits and 0 otherwise.
        file.append(static_cast<char>(images[i].bitsPerPixel == 4 ? 16 : 0));
        file.append('\0');
        Put16(file, 1);
        Put16(file, static_cast<unsigned>(images[i].bitsPerPixel));
        Put32(file, static_cast<unsigned>(data[i].size()));
        Put32(file, offset);
        // Each offset moves on by the previous image's size, so the entries point to the data in
        // the same order it is appended.
        offset += static_cast<unsigned>(data[i].size());
    }
    for (const QByteArray& image : data) file += image;
    return file;
}

bool WriteBitmapFile(const QString& path, const QImage& bitmap) { return WriteFile(path, BitmapFileData(bitmap)); }

bool WriteIconFile(const QString& path, const std::vector<IconImage>& images, const QList<QRgb>& sixteenColours,
                   const QList<QRgb>& twoHundredFiftySixColours) {
    return WriteFile(path, IconFileData(images, sixteenColours, twoHundredFiftySixColours));
}
