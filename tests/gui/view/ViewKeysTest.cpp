// Keys of the simulation view: Up and Down move the probe window within 3 to 20 and make it
// square, R repeats the run; each acts once, when the key is finally released.
#include "app/CRaftmereView.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

// Each test gets a fresh program from init and drops it in cleanup, so any change made to the
// view's Dx, Dy or run request stays inside that one test.
class ViewKeysTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arrowKeysMoveWindowWithinBounds_data();
    void arrowKeysMoveWindowWithinBounds();
    void runKeyRequestsWithParametersUnchanged_data();
    void runKeyRequestsWithParametersUnchanged();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void pressAloneAndAutorepeatDoNothing();

private:
    // Sends only key releases, because the view acts on the release of a key and not on its press;
    // the default arguments give a plain, non-repeated release.
    void Release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

    // Owns the whole window for one test; m_View points into it and is valid only between init and
    // cleanup.
    std::unique_ptr<ProgramUnderTest> m_Program;
    CRaftmereView* m_View = nullptr;
};

void ViewKeysTest::init() {
    m_Program = std::make_unique<ProgramUnderTest>();
    QVERIFY(m_Program->Ok());
    m_View = m_Program->View();
    // The program must start with no run requested, so a later count of 1 means the key under test
    // made exactly one request.
    QCOMPARE(m_View->m_bRunRequested, 0);
}

void ViewKeysTest::cleanup() {
    // The requests made here are not run: the window goes before the next event loop.
    m_Program.reset();
}

void ViewKeysTest::Release(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // The event has empty text and carries the autorepeat flag as given; sendEvent delivers it
    // synchronously, so the view has handled it by the time Release returns.
    QKeyEvent event(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(m_View, &event);
}

void ViewKeysTest::arrowKeysMoveWindowWithinBounds_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedDx");

    // Dy is always expected to end equal to the new Dx. For example, Dx 5 and Dy 9 with Up gives 6
    // by 6. Values outside 3 to 20 can only come from the dialog: Down at 2 and Up at 50 leave Dx
    // where it is, and Up from 2 or Down from 50 move it one step back toward the range.
    QTest::newRow("Up from 5") << 5 << 5 << int(Qt::Key_Up) << 6;
    QTest::newRow("Down from 5") << 5 << 5 << int(Qt::Key_Down) << 4;
    QTest::newRow("Up at 20 stays") << 20 << 20 << int(Qt::Key_Up) << 20;
    QTest::newRow("Down from 20") << 20 << 20 << int(Qt::Key_Down) << 19;
    QTest::newRow("Down at 3 stays") << 3 << 3 << int(Qt::Key_Down) << 3;
    QTest::newRow("Up from 3") << 3 << 3 << int(Qt::Key_Up) << 4;
    QTest::newRow("Up with Dy 9 squares") << 5 << 9 << int(Qt::Key_Up) << 6;
    QTest::newRow("Down with Dy 9 squares") << 5 << 9 << int(Qt::Key_Down) << 4;
    QTest::newRow("Down at dialog-set 2 stays") << 2 << 7 << int(Qt::Key_Down) << 2;
    QTest::newRow("Up from dialog-set 2") << 2 << 2 << int(Qt::Key_Up) << 3;
    QTest::newRow("Up at dialog-set 50 stays") << 50 << 1 << int(Qt::Key_Up) << 50;
    QTest::newRow("Down from dialog-set 50") << 50 << 50 << int(Qt::Key_Down) << 49;
}

void ViewKeysTest::arrowKeysMoveWindowWithinBounds() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, key);
    QFETCH(int, expectedDx);
    m_View->m_Dx = dx;
    m_View->m_Dy = dy;
    // Starts from every current parameter and replaces only Dx and Dy, so the full comparison
    // after the release catches any other parameter that the key changes.
    SimulationParameters expected = m_View->GetParameters();
    expected.m_Dx = expectedDx;
    expected.m_Dy = expectedDx;

    Release(key);

    QCOMPARE(m_View->m_Dx, expectedDx);
    QCOMPARE(m_View->m_Dy, expectedDx);
    QVERIFY(m_View->GetParameters() == expected);  // nothing else moved
    // Even when Dx stays put at a bound, as at 20 with Up, the release still requests one run.
    QCOMPARE(m_View->m_bRunRequested, 1);
}

void ViewKeysTest::runKeyRequestsWithParametersUnchanged_data() {
    QTest::addColumn<int>("modifiers");
    // Shift and Ctrl do not stop R from requesting a run; Alt+R is tested among the keys that do
    // nothing.
    QTest::newRow("R") << int(Qt::NoModifier);
    QTest::newRow("Shift+R") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+R") << int(Qt::ControlModifier);
}

void ViewKeysTest::runKeyRequestsWithParametersUnchanged() {
    QFETCH(int, modifiers);
    // A non-square 7 by 9 window shows that R, unlike the arrows, leaves Dx and Dy as they were.
    m_View->m_Dx = 7;
    m_View->m_Dy = 9;
    const SimulationParameters before = m_View->GetParameters();

    Release(Qt::Key_R, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(m_View->m_bRunRequested, 1);
    QVERIFY(m_View->GetParameters() == before);
}

void ViewKeysTest::otherKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier);
    QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier);
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("Alt+R is a system key") << int(Qt::Key_R) << int(Qt::AltModifier);
    QTest::newRow("Alt+Up is a system key") << int(Qt::Key_Up) << int(Qt::AltModifier);
}

void ViewKeysTest::otherKeysDoNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const SimulationParameters before = m_View->GetParameters();

    Release(key, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(m_View->m_bRunRequested, 0);
    QVERIFY(m_View->GetParameters() == before);
}

void ViewKeysTest::pressAloneAndAutorepeatDoNothing() {
    // Holding Up: the press, then the system's autorepeat release/press pairs.
    QTest::keyPress(m_View, Qt::Key_Up);
    for (int i = 0; i < 5; ++i) {
        Release(Qt::Key_Up, Qt::NoModifier, true);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(m_View, &repeat);
    }
    QCOMPARE(m_View->m_Dx, 5);
    QCOMPARE(m_View->m_bRunRequested, 0);

    // Only the final release without the autorepeat flag acts, once: Dx goes from 5 to 6 and one
    // run is requested.
    Release(Qt::Key_Up);  // let go
    QCOMPARE(m_View->m_Dx, 6);
    QCOMPARE(m_View->m_bRunRequested, 1);
}

QTEST_MAIN(ViewKeysTest)
#include "ViewKeysTest.moc"
