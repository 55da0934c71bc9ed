#pragma once

#include <QImage>

// The fixed palettes of the program's low-colour images, and mapping a full-colour picture
// onto them (each pixel to the nearest palette colour, no dithering).

// The 16 colours of the classic Windows palette.
QList<QRgb> SixteenColourPalette();
// 216 colours of a 6x6x6 cube and 40 grays.
QList<QRgb> TwoHundredFiftySixColourPalette();

// An indexed image with exactly the palette as its colour table.
QImage ToPalette(const QImage& image, const QList<QRgb>& palette);
// The same pixels in ARGB32, each opaque pixel replaced by its nearest palette colour; alpha
// becomes 0 or 255.
QImage ToPaletteKeepingMask(const QImage& image, const QList<QRgb>& palette);
