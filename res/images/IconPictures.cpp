/*
 * ProgramIconImages draws the membrane at each size with DrawMembrane. For the 4- and 8-bit
 * entries, ToPaletteKeepingMask maps it onto the 16- or 256-colour palette. The result is thirteen
 * IconImage entries, ready for IconFileData. Mapping onto the palette beforehand makes every
 * opaque pixel an exact palette colour, so PixelRows finds its index.
 */
#include "res/images/ProgramImages.h"

#include "res/images/PaletteColours.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

// The program's icon: a square piece of membrane seen from above, a lattice of lipids with a
// round liquid-ordered domain (gold) in a disordered sea (blue), and a few cholesterol
// molecules (red). Smaller sizes show fewer, larger lipids.
namespace {

QImage DrawMembrane(int size) {
    // Painting uses the premultiplied format. The image goes back to plain ARGB32 at the end so
    // later pixel reads see straight alpha.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    // A 3% margin on each side: at 16 pixels the square starts at 0.48 and is 15.04 wide.
    const QRectF square(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    QLinearGradient sea(square.topLeft(), square.bottomRight());
    sea.setColorAt(0, QColor(40, 90, 170));
    sea.setColorAt(1, QColor(10, 40, 110));
    // The pen width is never below one pixel: s/32 is 0.5 at 16 pixels and 1.5 at 48.
    p.setPen(QPen(QColor(0, 20, 60), std::max(1.0, s / 32)));
    p.setBrush(sea);
    p.drawRoundedRect(square, s * 0.12, s * 0.12);

    // Lipids per side: 8 at 48 and 256 pixels, 6 at 32 and 24, 4 at 16.
    const int perSide = size >= 48 ? 8 : (size >= 24 ? 6 : 4);
    const double pitch = square.width() / perSide;
    // At 32 pixels the pitch is 30.08/6 ≈ 5.0, giving a radius of about 1.8.
    const double radius = pitch * 0.36;
    const QPointF domain(square.left() + square.width() * 0.42, square.top() + square.height() * 0.45);
    const double domainRadius = square.width() * 0.3;
    for (int row = 0; row < perSide; ++row) {
        for (int column = 0; column < perSide; ++column) {
            const QPointF centre(square.left() + pitch * (column + 0.5), square.top() + pitch * (row + 0.5));
            const double dx = centre.x() - domain.x();
            const double dy = centre.y() - domain.y();
            const bool ordered = std::hypot(dx, dy) < domainRadius;
            // A lipid is cholesterol where row·5 + column·3 is a multiple of 7, such as (0,0),
            // (1,3) and (2,6), whatever the domain.
            const bool cholesterol = (row * 5 + column * 3) % 7 == 0;
            QColor colour = ordered ? QColor(250, 200, 40) : QColor(140, 190, 240);
            if (cholesterol) colour = QColor(220, 40, 40);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(centre, radius, radius);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

std::vector<IconImage> ProgramIconImages() {
    std::vector<IconImage> images;
    for (const int size : {48, 32, 24, 16}) {
        images.push_back({ToPaletteKeepingMask(DrawMembrane(size), SixteenColourPalette()), 4});
    }
    for (const int size : {48, 32, 24, 16}) {
        images.push_back({ToPaletteKeepingMask(DrawMembrane(size), TwoHundredFiftySixColourPalette()), 8});
    }
    // The 256-pixel image is stored as PNG by IconImageData. The order here is the order of the
    // icon file's entries.
    for (const int size : {256, 48, 32, 24, 16}) images.push_back({DrawMembrane(size), 32});
    return images;
}
