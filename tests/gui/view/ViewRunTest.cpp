// A run as the user sees it: requested, performed after the paint that finds the request,
// echo lines or picture on screen before the closing boxes, the request kept and the data
// file held while the boxes are up, no second run meanwhile, and an empty view afterwards.
#include "app/CMainFrame.h"
#include "app/CRaftmereView.h"
#include "core/ParameterLimits.h"
#include "core/RunDisplay.h"
#include "tests/support/TestFiles.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <malloc.h>
#include <memory>
#include <sys/stat.h>

namespace {

// The core's saved-data message, converted once so that box texts can be compared with it.
const QString kSaved = QString::fromLatin1(kDataSavedMessage);

// Pixels of the view that differ from its background.
int DrawnPixels(CRaftmereView* view, const QRect& area) {
    // Converting to RGB32 makes each pixel a QRgb that compares directly with the palette's Base
    // colour. The area is clipped to the grabbed image so a rectangle reaching past the view's
    // edge is never read out of range.
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = view->palette().color(QPalette::Base).rgb();
    int drawn = 0;
    const QRect clipped = area.intersected(shot.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) drawn += shot.pixel(x, y) != background ? 1 : 0;
    }
    return drawn;
}

int PixelsOfColour(CRaftmereView* view, QRgb colour) {
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        // Masking with 0xFFFFFF compares only the red, green and blue bits, so the alpha byte of
        // either value makes no difference.
        for (int x = 0; x < shot.width(); ++x) count += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

// Counts the paints a widget receives while it lives.
class PaintCounter : public QObject {
    Q_OBJECT

public:
    // Installs this object as the widget's event filter; it counts Paint events and returns false,
    // so every paint still reaches the widget.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_Count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++m_Count;
        return false;
    }

private:
    int m_Count = 0;
};

}  // namespace

class ViewRunTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithoutDataFile();
    void sweepShowsEchoLinesBehindSavedBox();
    void sweepShowsLayerAtMostOncePerScreenFrame();
    void pictureShowsLatticeBehindBothBoxes();
    void requestsBeforePaintGiveOneRun();
    void paintsAndRequestsWhileBoxesAreUpStartNoSecondRun();
    void refusedRunIsReportedAndViewReturnsToIdle_data();
    void refusedRunIsReportedAndViewReturnsToIdle();
    void failedWriteKeepsTheEarlierFileAndWarns_data();
    void failedWriteKeepsTheEarlierFileAndWarns();
    void latticeGoesWithTheView();

private:
    std::unique_ptr<ProgramUnderTest> m_Program;
    CRaftmereView* m_View = nullptr;
};

// Each test gets its own program, and the same small lattice is set on its view before the test
// body runs.
void ViewRunTest::init() {
    m_Program = std::make_unique<ProgramUnderTest>();
    QVERIFY(m_Program->Ok());
    m_View = m_Program->View();
    UseSmallLattice(m_View);
}

void ViewRunTest::cleanup() { m_Program.reset(); }

void ViewRunTest::startsEmptyWithoutDataFile() {
    // repaint paints synchronously; with no request pending it must draw nothing and must not
    // create the data file.
    m_View->repaint();
    QTest::qWait(50);
    QCOMPARE(m_View->m_bRunRequested, 0);
    QCOMPARE(DrawnPixels(m_View, m_View->rect()), 0);
    QVERIFY(!QFile::exists(m_Program->DataFilePath()));
}

void ViewRunTest::sweepShowsEchoLinesBehindSavedBox() {
    int echoPixels = 0;
    bool requestKept = false;
    bool fileHeld = false;
    // The callback runs while each message box is up, so the screen, the request flag and the file
    // lock are sampled at the moment the box shows, not after it closes. The echo area is 400 wide
    // and 30 * 26 = 780 tall.
    MessageBoxAnswerer answerer([&](const SeenMessageBox&) {
        echoPixels = DrawnPixels(m_View, QRect(kEchoX, kEchoFirstY, 400, 30 * 26));
        requestKept = m_View->m_bRunRequested == 1 && m_View->IsRunActive();
        fileHeld = IsLockedByRun(m_Program->DataFilePath());
    });

    // The release only requests the run; the paint that finds the request performs it, and
    // WaitUntilIdle waits until that is over.
    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));

    QCOMPARE(answerer.Seen().size(), size_t(1));
    const SeenMessageBox& box = answerer.Seen().front();
    QCOMPARE(box.text, kSaved);
    QCOMPARE(box.title, QStringLiteral("Raftmere"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY2(echoPixels > 500, "the echo lines are on screen behind the box");
    QVERIFY(requestKept);
    QVERIFY(fileHeld);

    const QStringList lines = ReadLines(m_Program->DataFilePath());
    // A sweep writes 54 lines, the first a header with the lattice, domain and Xcrit values; after
    // the box closes the run no longer holds the file.
    QCOMPARE(lines.size(), 54);
    QCOMPARE(lines.front(), QStringLiteral("Lattice  100 x 100   Domain  5 x 5   Xcrit= 0.35"));
    QVERIFY(!IsLockedByRun(m_Program->DataFilePath()));

    // The window losing and gaining the focus repaints the view; the echo lines stay.
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    // The frame losing and regaining activation, followed by a synchronous repaint, must still
    // draw the echo lines.
    QApplication::sendEvent(m_Program->Frame(), &deactivate);
    QApplication::sendEvent(m_Program->Frame(), &activate);
    m_View->repaint();
    QVERIFY2(DrawnPixels(m_View, QRect(kEchoX, kEchoFirstY, 400, 30 * 26)) > 500, "the echo lines stay");

    // Resizing draws the view afresh: what the run drew is gone, and no run comes back.
    m_Program->Frame()->resize(m_Program->Frame()->size() + QSize(20, 20));
    // QTRY_COMPARE polls until the resized view has been painted blank. The pause that follows
    // gives time for any second run to start, and the box count staying at 1 shows the request was
    // cleared.
    QTRY_COMPARE(DrawnPixels(m_View, m_View->rect()), 0);
    QTest::qWait(100);
    QCOMPARE(answerer.Seen().size(), size_t(1));
}

void ViewRunTest::sweepShowsLayerAtMostOncePerScreenFrame() {
    // Large enough that the sweep takes many frames' time.
    m_View->m_Nx = m_View->m_Ny = 700;
    PaintCounter paints(m_View);
    int paintsBeforeBox = -1;
    // The clock starts just before the key release and is read while the box is up, so runMs
    // covers the request, the paints and the whole sweep.
    QElapsedTimer clock;
    qint64 runMs = 0;
    MessageBoxAnswerer answerer([&](const SeenMessageBox&) {
        paintsBeforeBox = paints.Count();
        runMs = clock.elapsed();
    });

    clock.start();
    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));

    QCOMPARE(answerer.CountWithText(kSaved), 1);
    // A reported refresh rate of zero or less falls back to 60 Hz. For example, 500 ms at 60 Hz
    // gives 30 frames, so at most 33 paints may come before the box.
    const double refreshRate = m_View->screen()->refreshRate() > 0 ? m_View->screen()->refreshRate() : 60.0;
    const int frames = static_cast<int>(static_cast<double>(runMs) * refreshRate / 1000.0);
    // The paint that found the request, the first echo line, one per frame since, and the
    // whole layer before the box.
    QVERIFY2(paintsBeforeBox >= 3, qPrintable(QString::number(paintsBeforeBox)));
    QVERIFY2(paintsBeforeBox <= frames + 3,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paintsBeforeBox).arg(runMs)));
    QCOMPARE(ReadLines(m_Program->DataFilePath()).size(), 54);
}

void ViewRunTest::pictureShowsLatticeBehindBothBoxes() {
    // In picture mode a run shows two boxes, the result line and then the saved message, and
    // writes a 3-line file.
    m_View->m_bDisplayImage = 1;
    std::vector<int> bluePixels;
    MessageBoxAnswerer answerer([&](const SeenMessageBox&) {
        bluePixels.push_back(PixelsOfColour(m_View, qRgb(0, 0, 255)));
    });

    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));

    QCOMPARE(answerer.Seen().size(), size_t(2));
    const QString line = answerer.Seen()[0].text;
    // The result box shows the data line, which starts with " 0.120,  " and ends in a newline.
    QVERIFY2(line.startsWith(QStringLiteral(" 0.120,  ")) && line.endsWith(u'\n'), qPrintable(line));
    QCOMPARE(answerer.Seen()[1].text, kSaved);
    QCOMPARE(answerer.Seen()[0].icon, QMessageBox::NoIcon);
    // More than 100 pure blue pixels must be on screen while each of the two boxes is up.
    QVERIFY2(bluePixels[0] > 100 && bluePixels[1] > 100, "the cholesterol dots are on screen behind both boxes");
    QCOMPARE(ReadLines(m_Program->DataFilePath()).size(), 3);
}

void ViewRunTest::requestsBeforePaintGiveOneRun() {
    MessageBoxAnswerer answerer;
    // Four requests come before any paint: R, Up, a direct RequestRun and Up again. They give a
    // single run, and the two Ups take Dx and Dy from 5 to 7, which the header shows as 7 x 7.
    QTest::keyRelease(m_View, Qt::Key_R);
    QTest::keyRelease(m_View, Qt::Key_Up);
    m_View->RequestRun();
    QTest::keyRelease(m_View, Qt::Key_Up);
    QVERIFY(WaitUntilIdle(m_View));
    QTest::qWait(100);

    QCOMPARE(answerer.CountWithText(kSaved), 1);
    // The run took the parameters as they were at the paint.
    QCOMPARE(ReadLines(m_Program->DataFilePath()).value(0),
             QStringLiteral("Lattice  100 x 100   Domain  7 x 7   Xcrit= 0.35"));
}

void ViewRunTest::paintsAndRequestsWhileBoxesAreUpStartNoSecondRun() {
    m_View->m_bDisplayImage = 1;
    std::vector<bool> heldDuringBox;
    // This callback runs for each of the two boxes. Inside it the test requests again and repaints
    // twice; each time the run must still be active with its request set and the file locked, and
    // no nested run may start.
    MessageBoxAnswerer answerer([&](const SeenMessageBox&) {
        // Paints and a new request while the box is up.
        QTest::keyRelease(m_View, Qt::Key_R);
        m_View->RequestRun();
        m_View->repaint();
        QTest::qWait(50);
        m_View->repaint();
        heldDuringBox.push_back(m_View->m_bRunRequested == 1 && m_View->IsRunActive() &&
                                IsLockedByRun(m_Program->DataFilePath()));
    });

    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));
    // The extra wait gives a second run time to start and show boxes, if one were going to.
    QTest::qWait(200);

    QCOMPARE(answerer.Seen().size(), size_t(2));  // the data line and the saved box, once
    QCOMPARE(answerer.CountWithText(kSaved), 1);
    QCOMPARE(heldDuringBox, std::vector<bool>({true, true}));
    // The request made meanwhile was cleared with the run's.
    QCOMPARE(m_View->m_bRunRequested, 0);
}

void ViewRunTest::refusedRunIsReportedAndViewReturnsToIdle_data() {
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("xchol");
    QTest::addColumn<bool>("dataFileIsDirectory");
    QTest::addColumn<QString>("expectedStart");

    // Each row is refused for a different reason: a 7-wide window on a 10-wide lattice, a
    // cholesterol fraction of 1.5, or a directory standing at the data file's path.
    QTest::newRow("window wider than the halo")
        << 10 << 7 << 0.12 << false << QStringLiteral("Domain size Dx = 7 does not fit the lattice");
    QTest::newRow("composition that cannot be placed")
        << 100 << 5 << 1.5 << false << QStringLiteral("Cholesterol mole fraction = 1.5 is not allowed");
    QTest::newRow("data file cannot be created") << 100 << 5 << 0.12 << true << QStringLiteral("");
}

void ViewRunTest::refusedRunIsReportedAndViewReturnsToIdle() {
    QFETCH(int, nx);
    QFETCH(int, dx);
    QFETCH(double, xchol);
    QFETCH(bool, dataFileIsDirectory);
    QFETCH(QString, expectedStart);
    m_View->m_Nx = nx;
    m_View->m_Dx = dx;
    m_View->m_Xchol = xchol;
    // Only the 1.5 row uses picture mode, so a refusal is also checked with the picture display
    // on.
    m_View->m_bDisplayImage = xchol != 0.12 ? 1 : 0;
    const QByteArray previous("an earlier run's data\n");
    if (dataFileIsDirectory) {
        QVERIFY(QDir().mkdir(m_Program->DataFilePath()));
    } else {
        // Earlier contents are written first so the test can check that a refusal leaves them
        // untouched.
        QVERIFY(WriteAll(m_Program->DataFilePath(), previous));
    }
    MessageBoxAnswerer answerer;

    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));
    QTest::qWait(100);

    QCOMPARE(answerer.Seen().size(), size_t(1));
    const SeenMessageBox& box = answerer.Seen().front();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Raftmere"));
    if (dataFileIsDirectory) {
        QVERIFY2(box.text.contains(QStringLiteral("Simulation Data.txt")), qPrintable(box.text));
    } else {
        // The core's own message for these parameters, which names the value and what is allowed.
        QVERIFY2(box.text.startsWith(expectedStart), qPrintable(box.text));
        // The box text must be exactly the message the core gives for these parameters;
        // dereferencing the result requires the core to report a problem for them.
        QCOMPARE(box.text, QString::fromStdString(FindParameterProblem(m_View->GetParameters())->message));
        QCOMPARE(ReadAll(m_Program->DataFilePath()), previous);
    }
    QCOMPARE(m_View->m_bRunRequested, 0);
    m_View->repaint();
    QCOMPARE(DrawnPixels(m_View, m_View->rect()), 0);

    // The view takes the next request as usual.
    m_View->m_Nx = 100;
    m_View->m_Dx = 5;
    m_View->m_bDisplayImage = 0;
    if (dataFileIsDirectory) QVERIFY(QDir().rmdir(m_Program->DataFilePath()));
    QTest::keyRelease(m_View, Qt::Key_R);
    QVERIFY(WaitUntilIdle(m_View));
    QTest::qWait(50);
    QCOMPARE(answerer.CountWithText(kSaved), 1);
}

void ViewRunTest::failedWriteKeepsTheEarlierFileAndWarns_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Three write failures: a regular file under a size limit, a symbolic link to /dev/full, and a
    // FIFO that no program reads from.
    QTest::newRow("disk full") << QStringLiteral("file") << QStringLiteral("cannot be written: File too large.");
    QTest::newRow("link to a full device") << QStringLiteral("link") << QStringLiteral("No space left on device.");
    QTest::newRow("FIFO without a reader") << QStringLiteral("fifo") << QStringLiteral("no program reads from");
}

void ViewRunTest::failedWriteKeepsTheEarlierFileAndWarns() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_Program->DataFilePath();
    const QByteArray previous("an earlier run's data\n");
    if (kind == QStringLiteral("file")) QVERIFY(WriteAll(path, previous));
    if (kind == QStringLiteral("link")) QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
    if (kind == QStringLiteral("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    // The listing includes system entries such as the FIFO, so the comparison after the run
    // catches any file left behind or any entry that was replaced.
    const QStringList entriesBefore = QDir::current().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    MessageBoxAnswerer answerer;
    {
        // The limit lasts only until the closing brace; the sweep writes more than 1000 bytes, so
        // its write to a regular file fails.
        const FileSizeLimit full(1000);  // the sweep's file is larger
        QTest::keyRelease(m_View, Qt::Key_R);
        QVERIFY(WaitUntilIdle(m_View));
    }
    QTest::qWait(50);

    // Exactly one warning box appears and no saved box, and the run's request is cleared as well.
    QCOMPARE(answerer.Seen().size(), size_t(1));
    const SeenMessageBox& box = answerer.Seen().front();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("The data file \"Simulation Data.txt\" ")), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(answerer.CountWithText(kSaved), 0);
    QCOMPARE(m_View->m_bRunRequested, 0);
    // The earlier file, the link or the FIFO is there as it was, and nothing else.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entriesBefore);
    const QFileInfo info(path);
    if (kind == QStringLiteral("file")) QCOMPARE(ReadAll(path), previous);
    if (kind == QStringLiteral("link")) QCOMPARE(info.symLinkTarget(), QStringLiteral("/dev/full"));
    // The FIFO must still exist and must not have been replaced by a regular file.
    if (kind == QStringLiteral("fifo")) QVERIFY(!info.isFile() && info.exists());
}

// This macro generates main; the slot defined below it is still declared in the class, so it runs
// with the others.
QTEST_MAIN(ViewRunTest)
void ViewRunTest::latticeGoesWithTheView() {
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer, detected through the GCC macro or Clang's __has_feature,
    // mallinfo2 does not report the program's heap, so the test is skipped.
    QSKIP("the sanitizer's allocator keeps no statistics of the heap");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("the sanitizer's allocator keeps no statistics of the heap");
#endif
#endif
    // Bytes the program holds from the heap, mapped blocks included.
    auto held = [] {
        // glibc's mallinfo2: uordblks counts bytes in use from the arena and hblkhd counts bytes
        // in mmapped blocks, so their sum also covers large grids allocated by mmap.
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
    };
    m_View->m_Nx = m_View->m_Ny = 1500;
    const double before = held();
    {
        MessageBoxAnswerer answerer;
        QTest::keyRelease(m_View, Qt::Key_R);
        // A 1500 by 1500 sweep can be slow, so the wait allows up to 120000 ms.
        QVERIFY(WaitUntilIdle(m_View, 120000));
    }
    const Lattice& lattice = m_View->m_Lattice;
    QVERIFY(lattice.m_ppChol != nullptr && lattice.m_ppLo != nullptr);
    // Both grids are counted at one byte per cell including the halo, which gives at least 4.5
    // million bytes for a 1500 by 1500 lattice.
    const double grids = 2.0 * (lattice.m_Nx + lattice.m_Halo) * (lattice.m_Ny + lattice.m_Halo);
    QVERIFY(grids >= 2.0 * 1500 * 1500);
    // Kept between runs, as the next run of the same shape reuses it...
    const double during = held();
    // After the run the heap must have grown by at least the grids' size, because the lattice is
    // kept for the next run.
    QVERIFY2(during - before >= grids, qPrintable(QStringLiteral("%1 bytes more after the run").arg(during - before)));
    // ... and given back when the window and its view are gone.
    m_Program.reset();
    const double after = held();
    QVERIFY2(during - after >= grids,
             qPrintable(QStringLiteral("%1 bytes given back, the grids take %2").arg(during - after).arg(grids)));
}

#include "ViewRunTest.moc"
