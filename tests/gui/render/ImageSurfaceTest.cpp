// The image surface against QPainter itself: every dot it stamps must be the dot that
// QPainter::drawEllipse paints for the same box and pen, also where it leaves the image.
#include "render/ImageSurface.h"
#include "core/Lattice.h"
#include "core/RunDisplay.h"
#include "core/SimulationParameters.h"

#include <QPainter>
#include <QSet>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using render::ImageSurface;

constexpr QRgb kBackground = 0xFF808080u;  // grey, so that the white brush shows
constexpr QRgb kWhite = 0xFFFFFFFFu;

QImage BlankImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(kBackground);
    return image;
}

void ReferenceEllipse(QImage& image, int penWidth, QColor color, const QRect& box) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, penWidth, Qt::SolidLine));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
}

// Empty when equal, else where and how the first pixel differs.
QString FirstDifference(const QImage& actual, const QImage& expected) {
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2): %3 instead of %4")
                    .arg(x).arg(y).arg(actual.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

// Every colour other than white within the box.
QSet<QRgb> InkIn(const QImage& image, const QRect& area) {
    QSet<QRgb> ink;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (image.pixel(x, y) != kWhite) ink.insert(image.pixel(x, y));
    return ink;
}

}  // namespace

class ImageSurfaceTest : public QObject {
    Q_OBJECT

private slots:
    void dotsEqualDrawEllipse_data();
    void dotsEqualDrawEllipse();
    void dotsAtDoubleDensityEqualDrawEllipse();
    void previousPenComesBack();
    void unknownAndDeletedPens();
    void staggeredLatticePicture();
    void copiesKeepTheirPixels();
    void textWithoutLineFeedAtTopLeft();
    void messagesGoToSink();
    void refusesImagesItCannotDrawInto();
};

void ImageSurfaceTest::dotsEqualDrawEllipse_data() {
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<QImage::Format>("format");

    // The three pens of a run on the box a run draws, then other boxes the interface allows.
    QTest::newRow("previous pen, 2x2") << 1 << 2 << 2 << QImage::Format_RGB32;
    QTest::newRow("Lo pen, 2x2") << 2 << 2 << 2 << QImage::Format_RGB32;
    QTest::newRow("cholesterol pen, 2x2") << 4 << 2 << 2 << QImage::Format_RGB32;
    QTest::newRow("cholesterol pen, premultiplied") << 4 << 2 << 2 << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("width 3, 7x5") << 3 << 7 << 5 << QImage::Format_RGB32;
    QTest::newRow("width 1, empty box") << 1 << 0 << 0 << QImage::Format_RGB32;
    QTest::newRow("width 2, box turned round") << 2 << -4 << -3 << QImage::Format_RGB32;
    QTest::newRow("width 4, large painted box") << 4 << 90 << 70 << QImage::Format_RGB32;
}

// Dots at every offset across a small image, past each edge and corner, one over another:
// the whole picture must equal the one QPainter paints in the same order.
void ImageSurfaceTest::dotsEqualDrawEllipse() {
    QFETCH(int, penWidth);
    QFETCH(int, boxWidth);
    QFETCH(int, boxHeight);
    QFETCH(QImage::Format, format);
    const Colorref color = MakeColorref(200, 30, 90);

    QImage stamped = BlankImage(37, 29, format);
    QImage painted = BlankImage(37, 29, format);
    ImageSurface surface(&stamped);
    surface.SelectPen(surface.CreatePen(PenStyle::Solid, penWidth, color));
    for (int top = -8; top < painted.height() + 4; top += 3) {
        for (int left = -8; left < painted.width() + 4; left += 5) {
            surface.Ellipse(left, top, left + boxWidth, top + boxHeight);
            ReferenceEllipse(painted, penWidth, QColor(200, 30, 90), QRect(left, top, boxWidth, boxHeight));
        }
    }
    const QString difference = FirstDifference(stamped, painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY2(stamped != BlankImage(37, 29, format) || boxWidth == 0, "nothing was drawn");
}

void ImageSurfaceTest::dotsAtDoubleDensityEqualDrawEllipse() {
    // A layer for a screen with two device pixels per unit: each dot is the dot of the doubled
    // box with the doubled pen, drawn at full resolution (not one unit's dot blown up).
    for (const int penWidth : {1, 2}) {
        for (const QSize box : {QSize(2, 2), QSize(3, 5)}) {
            QImage stamped = BlankImage(74, 58);
            stamped.setDevicePixelRatio(2);
            QImage painted = BlankImage(74, 58);
            ImageSurface surface(&stamped);
            surface.SelectPen(surface.CreatePen(PenStyle::Solid, penWidth, MakeColorref(0, 0, 255)));
            for (int top = -4; top < 32; top += 3) {
                for (int left = -4; left < 40; left += 4) {
                    surface.Ellipse(left, top, left + box.width(), top + box.height());
                    ReferenceEllipse(painted, 2 * penWidth, QColor(0, 0, 255),
                                     QRect(QPoint(2 * left, 2 * top), 2 * box));
                }
            }
            const QString difference = FirstDifference(stamped, painted);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("pen %1, box %2x%3: %4")
                                                          .arg(penWidth).arg(box.width()).arg(box.height())
                                                          .arg(difference)));
        }
    }
}

void ImageSurfaceTest::previousPenComesBack() {
    QImage stamped = BlankImage(20, 20);
    QImage painted = BlankImage(20, 20);
    ImageSurface surface(&stamped);
    const PenHandle blue = surface.CreatePen(PenStyle::Solid, 4, MakeColorref(0, 0, 255));
    const PenHandle red = surface.CreatePen(PenStyle::Solid, 2, MakeColorref(255, 0, 0));

    const PenHandle own = surface.SelectPen(blue);
    QVERIFY(own != 0);
    QVERIFY(own != blue && own != red);
    QCOMPARE(surface.SelectPen(red), blue);
    QCOMPARE(surface.SelectPen(own), red);

    // The surface's own pen: solid, black, width 1.
    surface.Ellipse(5, 5, 7, 7);
    ReferenceEllipse(painted, 1, Qt::black, QRect(5, 5, 2, 2));
    const QString difference = FirstDifference(stamped, painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ImageSurfaceTest::unknownAndDeletedPens() {
    QImage stamped = BlankImage(20, 20);
    QImage painted = BlankImage(20, 20);
    ImageSurface surface(&stamped);
    const PenHandle red = surface.CreatePen(PenStyle::Solid, 2, MakeColorref(255, 0, 0));
    const PenHandle own = surface.SelectPen(red);

    QCOMPARE(surface.SelectPen(0), PenHandle{0});
    QCOMPARE(surface.SelectPen(red + 100), PenHandle{0});

    // Deleting the selected pen keeps it drawing until another is selected, then it is gone.
    surface.DeletePen(red);
    surface.Ellipse(3, 3, 5, 5);
    ReferenceEllipse(painted, 2, Qt::red, QRect(3, 3, 2, 2));
    QCOMPARE(surface.SelectPen(own), red);
    QCOMPARE(surface.SelectPen(red), PenHandle{0});

    // The own pen survives a delete.
    surface.DeletePen(own);
    surface.Ellipse(12, 12, 14, 14);
    ReferenceEllipse(painted, 1, Qt::black, QRect(12, 12, 2, 2));
    const QString difference = FirstDifference(stamped, painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A 10 x 10 lattice through the core's DrawLattice: pitch 80, odd lines shifted by 40;
// each dot in the pen its bytes ask for, cholesterol winning over Lo, and nothing elsewhere.
void ImageSurfaceTest::staggeredLatticePicture() {
    SimulationParameters p;
    p.m_Nx = 10;
    p.m_Ny = 10;
    Lattice lattice;
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    for (int i = 0; i < p.m_Nx; ++i) {
        for (int j = 0; j < p.m_Ny; ++j) {
            lattice.m_ppChol[i][j] = (i + 2 * j) % 3 == 0 ? 1 : 0;
            lattice.m_ppLo[i][j] = (i * j) % 2 == 1 ? 1 : 0;
        }
    }

    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(kWhite);
    ImageSurface surface(&image);
    {
        RunPens pens(surface);
        DrawLattice(surface, lattice, p, pens.Cholesterol(), pens.Lo());
    }

    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    QImage unmarked = image;
    for (int j = 0; j < p.m_Ny; ++j) {
        for (int i = 0; i < p.m_Nx; ++i) {
            const int left = 20 + (j % 2) * 40 + i * 80;
            const int top = 20 + j * 80;
            const QRect around(left - 3, top - 3, 8, 8);
            const QRgb expected = lattice.m_ppChol[i][j] == 1 ? blue : lattice.m_ppLo[i][j] == 1 ? red : black;
            QCOMPARE(InkIn(image, around), QSet<QRgb>{expected});
            QPainter(&unmarked).fillRect(around, Qt::white);
        }
    }
    QVERIFY2(InkIn(unmarked, unmarked.rect()).isEmpty(), "ink outside the dots");
}

// QImage copies share pixels until one is written: a copy of the target taken between two dots
// keeps what it had, and the target gets every dot.
void ImageSurfaceTest::copiesKeepTheirPixels() {
    QImage stamped = BlankImage(20, 20);
    QImage painted = BlankImage(20, 20);
    ImageSurface surface(&stamped);
    surface.Ellipse(2, 2, 4, 4);
    ReferenceEllipse(painted, 1, Qt::black, QRect(2, 2, 2, 2));
    const QImage copy = stamped;
    const QImage before = copy.copy();
    surface.Ellipse(10, 10, 12, 12);
    ReferenceEllipse(painted, 1, Qt::black, QRect(10, 10, 2, 2));
    QCOMPARE(copy, before);
    const QString difference = FirstDifference(stamped, painted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ImageSurfaceTest::textWithoutLineFeedAtTopLeft() {
    const std::string line = "0.12,4000000,123\n";
    QImage withFeed = BlankImage(400, 60);
    QImage withoutFeed = BlankImage(400, 60);
    ImageSurface surfaceWithFeed(&withFeed);
    ImageSurface surfaceWithoutFeed(&withoutFeed);
    surfaceWithFeed.TextOut(50, 20, line.c_str(), static_cast<int>(line.size()));
    surfaceWithoutFeed.TextOut(50, 20, line.c_str(), static_cast<int>(line.size()) - 1);
    QCOMPARE(withFeed, withoutFeed);

    // Black text on its white cell, which starts at (50, 20) and not before.
    const QImage& image = withFeed;
    QCOMPARE(image.pixel(50, 20), kWhite);
    QCOMPARE(image.pixel(49, 20), kBackground);
    QCOMPARE(image.pixel(50, 19), kBackground);
    bool black = false;
    for (int y = 20; y < 60 && !black; ++y)
        for (int x = 50; x < 400 && !black; ++x) black = image.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY2(black, "no black text drawn");
}

void ImageSurfaceTest::messagesGoToSink() {
    QImage image = BlankImage(4, 4);
    ImageSurface surface(&image);
    surface.MessageBox("dropped without a sink");
    std::vector<std::string> shown;
    surface.SetMessageSink([&shown](const std::string& text) { shown.push_back(text); });
    ShowRunMessages(surface, true, "0.12,1,2\n");
    QCOMPARE(shown, (std::vector<std::string>{"0.12,1,2\n", kDataSavedMessage}));
}

void ImageSurfaceTest::refusesImagesItCannotDrawInto() {
    QImage indexed(4, 4, QImage::Format_Indexed8);
    QImage null;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImageSurface{&indexed});
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImageSurface{&null});
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImageSurface{nullptr});
}

QTEST_MAIN(ImageSurfaceTest)
#include "ImageSurfaceTest.moc"
