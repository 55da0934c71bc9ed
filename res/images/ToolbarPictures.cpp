/*
 * Each picture is a function that paints one cell. DrawStrip fills an RGB32 strip with
 * kToolbarBackground and paints every picture into its own cell, clipped and shifted. The standard
 * strip holds eight 16-by-15 pictures. The menu strip holds eight drawn 16-by-16 pictures followed
 * by generated membrane pieces, 29 in all. The 16-colour bitmaps pass the same strips through
 * ToPalette.
 */
#include "res/images/ProgramImages.h"

#include "res/images/PaletteColours.h"
#include "platform/ResourceTypes.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

// The toolbar pictures, drawn in the pure colours of the 16-colour palette so that the
// 16-colour bitmaps and the 24-bit ones show the same pictures. Anything in the toolbar
// background colour is transparent.
namespace {

// Every colour here is an entry of SixteenColourPalette, so ToPalette maps it to itself at
// distance 0.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGray(128, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kTeal(0, 128, 128);
const QColor kGreen(0, 128, 0);

using Picture = std::function<void(QPainter&)>;

void Page(QPainter& p, int x, int y, int w, int h) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    QPolygon outline;
    // The outline cuts 4 pixels off the top-right corner, and the two lines that follow draw the
    // fold.
    outline << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
    p.drawPolygon(outline);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void Lines(QPainter& p, int x, int y, int w, int count, const QColor& colour) {
    p.setPen(colour);
    // Lines are 2 pixels apart, and every second one is 2 pixels shorter: with w = 4, the ends are
    // at x+4, x+2, x+4.
    for (int i = 0; i < count; ++i) p.drawLine(x, y + 2 * i, x + w - (i % 2) * 2, y + 2 * i);
}

void NewFile(QPainter& p) { Page(p, 3, 1, 9, 12); }

void OpenFile(QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kOlive);
    p.drawRect(1, 3, 12, 10);
    p.drawRect(1, 2, 5, 1);
    p.setBrush(kYellow);
    QPolygon front;
    // A slanted quadrilateral over the olive back forms the folder's open front.
    front << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(1, 13);
    p.drawPolygon(front);
}

void SaveFile(QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kNavy);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(kWhite);
    p.drawRect(3, 1, 9, 6);
    p.setBrush(kGray);
    p.drawRect(4, 9, 7, 5);
    // fillRect uses no pen, so the navy block has no outline.
    p.fillRect(8, 10, 2, 3, kNavy);
}

void Cut(QPainter& p) {
    p.setPen(kBlack);
    p.drawLine(5, 1, 9, 9);
    p.drawLine(10, 1, 6, 9);
    p.setPen(kNavy);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(2, 9, 4, 4);
    p.drawEllipse(9, 9, 4, 4);
}

void Copy(QPainter& p) {
    Page(p, 1, 1, 8, 9);
    Lines(p, 3, 4, 4, 3, kNavy);
    Page(p, 6, 4, 8, 10);
    Lines(p, 8, 8, 4, 3, kNavy);
}

void Paste(QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kMaroon);
    p.drawRect(1, 2, 10, 12);
    p.setBrush(kGray);
    p.drawRect(4, 1, 4, 2);
    Page(p, 6, 5, 8, 9);
    Lines(p, 8, 9, 4, 2, kNavy);
}

void Print(QPainter& p) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(kGray);
    p.drawRect(1, 6, 13, 6);
    p.setBrush(kWhite);
    p.drawRect(3, 10, 9, 4);
    // A small green mark on the printer's body.
    p.fillRect(11, 8, 2, 1, kGreen);
}

void About(QPainter& p) {
    p.setPen(kNavy);
    p.setBrush(kBlue);
    p.drawEllipse(1, 0, 13, 13);
    p.setPen(kWhite);
    p.setBrush(kWhite);
    // A question mark: hook, stem and dot.
    p.drawLine(5, 4, 6, 3);
    p.drawLine(6, 3, 9, 3);
    p.drawLine(9, 3, 10, 4);
    p.drawLine(10, 5, 8, 7);
    p.drawLine(8, 7, 8, 8);
    p.fillRect(7, 10, 2, 2, kWhite);
}

void Window(QPainter& p, int x, int y, int w, int h) {
    p.setPen(kBlack);
    p.setBrush(kWhite);
    p.drawRect(x, y, w, h);
    // A 2-pixel navy title bar just inside the border.
    p.fillRect(x + 1, y + 1, w - 1, 2, kNavy);
}

void SortLines(QPainter& p, const QList<int>& lengths, const QColor& colour) {
    // Bars 2 pixels tall every 3 pixels from y = 2: four lengths give bars at y = 2, 5, 8 and 11.
    for (int i = 0; i < lengths.size(); ++i) p.fillRect(1, 2 + 3 * i, lengths[i], 2, colour);
}

void Arrow(QPainter& p) {
    p.setPen(kBlack);
    p.drawLine(12, 1, 12, 13);
    p.drawLine(10, 11, 12, 13);
    p.drawLine(14, 11, 12, 13);
}

// A small piece of membrane: a lattice of dots with an ordered (Lo) patch whose shape
// depends on the picture's number.
void MembranePiece(QPainter& p, int number) {
    // The seed depends on the number, so each piece is the same every time it is drawn.
    unsigned state = 12345u + 977u * static_cast<unsigned>(number);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // A linear congruential step that wraps modulo 2^32 in unsigned arithmetic.
            state = state * 1103515245u + 12345u;
            // A cell is ordered when the upper bits give 0 modulo 3. One cell is always forced:
            // number 9 forces x = 1, y = 2.
            const bool ordered = ((state >> 16) % 3) == 0 || (x == number % 4 && y == (number / 4) % 4);
            // 3-by-3 squares on a 4-pixel pitch. Disordered cells are red where (x + y + number) %
            // 5 is 0, otherwise olive.
            p.fillRect(1 + 4 * x, 1 + 4 * y, 3, 3, ordered ? kTeal : ((x + y + number) % 5 == 0 ? kRed : kOlive));
        }
    }
}

QImage DrawStrip(const std::vector<Picture>& pictures, int width, int height) {
    // The width is the cell width times the count: 8×16 = 128 for the standard strip and 29×16 =
    // 464 for the menu strip.
    QImage strip(width * static_cast<int>(pictures.size()), height, QImage::Format_RGB32);
    strip.fill(kToolbarBackground);
    // No antialiasing is set, so edges keep the pure palette colours.
    QPainter painter(&strip);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // save and restore keep each picture's clip, shift, pen and brush from reaching the next
        // one. The clip also keeps a picture out of its neighbours' cells.
        painter.save();
        painter.setClipRect(static_cast<int>(i) * width, 0, width, height);
        painter.translate(static_cast<int>(i) * width, 0);
        pictures[i](painter);
        painter.restore();
    }
    return strip;
}

QImage StandardStrip() {
    return DrawStrip({NewFile, OpenFile, SaveFile, Cut, Copy, Paste, Print, About}, 16, 15);
}

QImage MenuImageStrip() {
    std::vector<Picture> pictures{
        [](QPainter& p) { Window(p, 1, 1, 13, 12); },
        [](QPainter& p) {
            Window(p, 1, 1, 9, 8);
            Window(p, 5, 5, 9, 8);
        },
        [](QPainter& p) {
            Window(p, 1, 1, 13, 6);
            Window(p, 1, 8, 13, 6);
        },
        [](QPainter& p) {
            p.setPen(kBlack);
            p.setBrush(kYellow);
            p.drawEllipse(3, 3, 9, 9);
            p.setBrush(kGray);
            p.drawEllipse(6, 6, 3, 3);
        },
        [](QPainter& p) {
            SortLines(p, {4, 6, 8, 10}, kNavy);
            Arrow(p);
        },
        [](QPainter& p) {
            SortLines(p, {8, 8, 5, 5}, kTeal);
            Arrow(p);
        },
        [](QPainter& p) {
            SortLines(p, {10, 7, 9, 4}, kMaroon);
            Arrow(p);
        },
        [](QPainter& p) {
            p.setPen(kBlack);
            p.setBrush(kTeal);
            p.drawRect(1, 1, 6, 6);
            p.drawRect(8, 8, 6, 6);
            p.setBrush(kYellow);
            p.drawRect(8, 1, 6, 6);
            p.drawRect(1, 8, 6, 6);
        },
    };
    // Fills positions 8 to 28 with membrane pieces, each drawn from its own index.
    for (int number = static_cast<int>(pictures.size()); number < 29; ++number) {
        pictures.push_back([number](QPainter& p) { MembranePiece(p, number); });
    }
    return DrawStrip(pictures, 16, 16);
}

}  // namespace

// The pure colours come through unchanged. The background goes to its nearest palette entry.
QImage StandardToolbarBitmap16() { return ToPalette(StandardStrip(), SixteenColourPalette()); }

QImage StandardToolbarBitmap24() { return StandardStrip(); }

QImage MenuImagesBitmap16() { return ToPalette(MenuImageStrip(), SixteenColourPalette()); }

QImage MenuImagesBitmap24() { return MenuImageStrip(); }
