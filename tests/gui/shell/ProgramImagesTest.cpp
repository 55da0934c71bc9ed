// The toolbars, their bitmaps and the program's icon: layouts, sizes, colour depths, image
// counts, and pictures that are really there.
#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "res/images/PaletteColours.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"

#include <QAction>
#include <QSet>
#include <QTest>
#include <QWidget>

namespace {

// Counts the pixels whose alpha is exactly 255 after conversion to ARGB32. An image without an
// alpha channel therefore counts every pixel as opaque, and a partly transparent pixel counts as
// clear.
int OpaquePixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) count += qAlpha(argb.pixel(x, y)) == 255 ? 1 : 0;
    }
    return count;
}

}  // namespace

class ProgramImagesTest : public QObject {
    Q_OBJECT

private slots:
    // Installs the program's resource set once, before any test slot runs, because every lookup
    // below reads from it.
    void initTestCase() { SetProgramResources(ProgramResources()); }
    void toolbarLayouts();
    void bitmaps_data();
    void bitmaps();
    void everyButtonHasItsOwnPicture();
    void iconHoldsThirteenImages();
    void toolbarImagesReachTheActions();
};

// Toolbars 128 and 129 share one layout of 16 by 15 buttons in which 0 marks a separator. Toolbar
// 179 has its own button list, and id 130 has no toolbar, so its lookup must come back null.
void ProgramImagesTest::toolbarLayouts() {
    const std::vector<int> standard{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                    ID_EDIT_PASTE, 0, ID_FILE_PRINT, ID_APP_ABOUT};
    for (const int id : {128, 129}) {
        const ToolbarResource* toolbar = FindToolbarResource(id);
        QVERIFY(toolbar);
        QCOMPARE(toolbar->buttonWidth, 16);
        QCOMPARE(toolbar->buttonHeight, 15);
        QCOMPARE(toolbar->buttons, standard);
    }
    const ToolbarResource* images = FindToolbarResource(179);
    QVERIFY(images);
    QCOMPARE(images->buttons, std::vector<int>({131, 0, 57650, 57651, 181, 146, 147, 148, 145}));
    QCOMPARE(FindToolbarResource(130), nullptr);
}

// Each row pairs a bitmap id with its expected size and whether it is palette-based. The width
// follows from the button count: eight non-separator buttons of 16 pixels give 128, and the 29
// images of the collection give 29 × 16 = 464.
void ProgramImagesTest::bitmaps_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sixteenColours");
    QTest::newRow("128") << 128 << QSize(128, 15) << true;
    QTest::newRow("129") << 129 << QSize(128, 15) << false;
    QTest::newRow("179") << 179 << QSize(464, 16) << true;
    QTest::newRow("180") << 180 << QSize(464, 16) << false;
}

void ProgramImagesTest::bitmaps() {
    QFETCH(int, id);
    QFETCH(QSize, size);
    QFETCH(bool, sixteenColours);
    const QImage bitmap = LoadBitmapResource(id);
    QCOMPARE(bitmap.size(), size);
    // Palette bitmaps must load as Format_Indexed8 carrying exactly the sixteen-colour table,
    // while the others must load as RGB32.
    if (sixteenColours) {
        QCOMPARE(bitmap.format(), QImage::Format_Indexed8);
        QCOMPARE(bitmap.colorTable(), SixteenColourPalette());
    } else {
        QCOMPARE(bitmap.format(), QImage::Format_RGB32);
    }
    // The 16-colour bitmap shows the same picture as its 24-bit twin.
    if (id == 128 || id == 179) {
        // Only the palette ids 128 and 179 reach this check. Each one is converted to RGB32 and
        // must equal its twin, 129 or 180, pixel for pixel.
        const QImage twin = LoadBitmapResource(id == 128 ? 129 : 180);
        QCOMPARE(bitmap.convertToFormat(QImage::Format_RGB32), twin);
    }
}

void ProgramImagesTest::everyButtonHasItsOwnPicture() {
    // With the ids 129 and 129 the call yields one image per non-separator button, which is eight.
    // With 179 and 180 it yields 29.
    const std::vector<QImage> standard = ToolbarButtonImages(129, 129);
    QCOMPARE(standard.size(), size_t(8));
    const std::vector<QImage> collection = ToolbarButtonImages(179, 180);
    QCOMPARE(collection.size(), size_t(29));
    QSet<QByteArray> distinct;
    for (const auto* images : {&standard, &collection}) {
        for (const QImage& image : *images) {
            // More than 20 opaque pixels means the picture isn't blank. Fewer than width × height
            // opaque pixels means its background came out transparent.
            QVERIFY(OpaquePixels(image) > 20);
            QVERIFY(OpaquePixels(image) < image.width() * image.height());  // the background is clear
            // The raw pixel bytes serve as the set key. Two identical pictures would collapse into
            // one entry, and the total of 8 + 29 below would then fail.
            distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
    }
    QCOMPARE(distinct.size(), 8 + 29);
    // An unknown second id gives an empty list rather than blank images.
    QVERIFY(ToolbarButtonImages(128, 999).empty());
}

// Both the order and the contents are checked. The icon holds four sizes at 4 bits, the same four
// at 8 bits, and then five at 32 bits, including 256.
void ProgramImagesTest::iconHoldsThirteenImages() {
    const std::vector<IconImage> images = LoadIconImages(128);
    QList<QPair<int, int>> layout;
    for (const IconImage& image : images) {
        QCOMPARE(image.image.width(), image.image.height());
        layout.append({image.image.width(), image.bitsPerPixel});
        // The palette and opacity rules below apply only to the 4- and 8-bit images, so 32-bit
        // images skip them.
        if (image.bitsPerPixel == 32) continue;
        // Low-colour images: palette colours only, each pixel fully opaque or clear.
        const QList<QRgb> palette =
            image.bitsPerPixel == 4 ? SixteenColourPalette() : TwoHundredFiftySixColourPalette();
        for (int y = 0; y < image.image.height(); ++y) {
            for (int x = 0; x < image.image.width(); ++x) {
                const QRgb pixel = image.image.pixel(x, y);
                QVERIFY(qAlpha(pixel) == 0 || (qAlpha(pixel) == 255 && palette.contains(pixel)));
            }
        }
        // More than half the area must be opaque. For a 48 by 48 image that means more than 1152
        // pixels.
        QVERIFY(OpaquePixels(image.image) > image.image.width() * image.image.height() / 2);
    }
    const QList<QPair<int, int>> expected{{48, 4},  {32, 4},  {24, 4},  {16, 4},  {48, 8},  {32, 8}, {24, 8},
                                          {16, 8},  {256, 32}, {48, 32}, {32, 32}, {24, 32}, {16, 32}};
    QCOMPARE(layout, expected);
    // The icon built from the same resource reports 5 sizes, matching the distinct widths in the
    // expected list: 48, 32, 24, 16 and 256.
    QCOMPARE(LoadIconResource(128).availableSizes().size(), 5);
    QVERIFY(LoadIconImages(129).empty());
}

void ProgramImagesTest::toolbarImagesReachTheActions() {
    QWidget window;
    CommandRouter router;
    CommandActions actions(router, &window);
    QVERIFY(actions.LoadToolbarImages(129, 129));
    // Loading fails and returns false when the second id names no bitmap.
    QVERIFY(!actions.LoadToolbarImages(129, 999));
    const std::vector<QImage> images = ToolbarButtonImages(129, 129);
    // The eighth image belongs to the tenth button (two separators before it).
    const QImage about = actions.Find(ID_APP_ABOUT)->icon().pixmap(QSize(16, 15)).toImage();
    // The pixmap requested at the 16 by 15 button size, converted to ARGB32, must equal the slice
    // exactly.
    QCOMPARE(about.convertToFormat(QImage::Format_ARGB32), images[7]);
    QVERIFY(!actions.Find(ID_FILE_NEW)->icon().isNull());
}

QTEST_MAIN(ProgramImagesTest)
#include "ProgramImagesTest.moc"
