/*
 * Converts dialog-unit geometry to pixels. DialogFont picks the font, BaseUnitsOf measures that
 * font's average letter width and its line height, and DialogUnitsToPixels scales each coordinate
 * by those two bases.
 */
#include "platform/dialog/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cmath>

namespace {

int MapUnits(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

}  // namespace

QFont DialogFont(const char* face, int pointSize) {
    QFont font = QFontDatabase::families().contains(QString::fromUtf8(face))
                     ? QFont(QString::fromUtf8(face))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average letter width, and (+1) / 2 halves it with rounding; for
    // example 312 pixels for all 52 letters gives (12 + 1) / 2 = 6 pixels per 4 units.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    return QRect(MapUnits(x, units.x, 4), MapUnits(y, units.y, 8), MapUnits(cx, units.x, 4), MapUnits(cy, units.y, 8));
}
