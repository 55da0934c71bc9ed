/*
 * Maps colours onto fixed palettes with Nearest, a weighted squared distance. SixteenColourPalette
 * and TwoHundredFiftySixColourPalette build the two palettes. ToPalette produces an indexed image;
 * ToPaletteKeepingMask keeps ARGB32 with a hard transparency cut.
 */
#include "res/images/PaletteColours.h"

#include <limits>

namespace {

int Nearest(QRgb colour, const QList<QRgb>& palette) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        // Green weighs most, then red, then blue. Against silver (192,192,192), the colour
        // (140,190,240) scores 3·2704 + 4·4 + 2·2304 = 12736. The strict < keeps the first of
        // equal entries, and an empty palette returns 0.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace

QList<QRgb> SixteenColourPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QList<QRgb> TwoHundredFiftySixColourPalette() {
    QList<QRgb> palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            // Levels 0, 51, …, 255 per channel give 216 entries, at index r·36 + g·6 + b.
            for (int b = 0; b < 6; ++b) palette.append(qRgb(r * 51, g * 51, b * 51));
        }
    }
    for (int i = 0; i < 40; ++i) {
        // Grays 6 to 240 in steps of 6, bringing the total to 256. Black and white are already in
        // the cube.
        const int level = 6 + i * 6;
        palette.append(qRgb(level, level, level));
    }
    return palette;
}

QImage ToPalette(const QImage& image, const QList<QRgb>& palette) {
    // RGB32 drops alpha, so transparent pixels are matched by their colour alone.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage indexed(source.size(), QImage::Format_Indexed8);
    // The colour table is exactly the palette. A 16-entry palette therefore yields a 16-entry
    // table, which BitmapFileData writes at 4 bits.
    indexed.setColorTable(palette);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < source.width(); ++x) out[x] = static_cast<uchar>(Nearest(in[x], palette));
    }
    return indexed;
}

QImage ToPaletteKeepingMask(const QImage& image, const QList<QRgb>& palette) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // The 128 threshold is the same one MaskRows uses, so colour and mask agree. Palette
            // entries made by qRgb are opaque.
            line[x] = qAlpha(line[x]) < 128 ? 0 : palette[Nearest(line[x], palette)];
        }
    }
    return result;
}
