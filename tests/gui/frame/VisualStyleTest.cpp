// The visual styles: every row of the style table (manager, Office 2007 scheme, docking mode,
// stored value, radio mark), and the style a start finds in the settings.
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "platform/CommandRouter.h"
#include "platform/styles/DockingManager.h"
#include "tests/gui/frame/FrameTestSupport.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"
#include "platform/View.h"
#include "platform/styles/VisualManager.h"
#include "platform/styles/VisualManagerOffice2003.h"
#include "platform/styles/VisualManagerOffice2007.h"
#include "platform/styles/VisualManagerOfficeXP.h"
#include "platform/styles/VisualManagerVS2005.h"
#include "platform/styles/VisualManagerVS2008.h"
#include "platform/styles/VisualManagerWindows.h"
#include "platform/styles/VisualManagerWindows7.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <tuple>

#include <typeinfo>

namespace {

using Scheme = CMFCVisualManagerOffice2007::Style;
// Marks table rows whose Office 2007 scheme is not compared; switchFollowsTable skips the GetStyle
// check for them.
constexpr int kNoScheme = -1;
// The ids that MarkedStyles and looksDiffer walk, in this order; MarkedStyles can only report ids
// from this list, so rows for ids outside it (211, 214, 4711) expect an empty list.
constexpr int kStyleIds[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};

// typeid on the dereferenced pointer gives the manager's dynamic type, so a derived manager never
// matches the name of its base class.
const char* ManagerName() { return typeid(*CMFCVisualManager::GetInstance()).name(); }

// The style items of the menus (219: of menu 200) that carry the radio mark now.
QList<int> MarkedStyles(CMainFrame* frame) {
    // Every action is fetched once before UpdateStates, so the checked state read in the second
    // loop always comes after the refresh, for every id.
    for (int id : kStyleIds) frame->GetCommandAction(id);
    frame->Actions().UpdateStates();
    QList<int> marked;
    for (int id : kStyleIds) {
        QAction* action = frame->GetCommandAction(id);
        if (action->isChecked()) {
            marked << id;
            // A checked action outside the radio group is listed twice, as id and -id: a plain
            // check on 219 gives {219, -219}, which fails any comparison with {219}.
            if (action->actionGroup() != frame->Actions().RadioGroup()) marked << -id;  // a check, not a radio mark
        }
    }
    // The order follows kStyleIds, so whole lists can be compared with QCOMPARE.
    return marked;
}

// Notes whether the busy cursor is up while the frame is re-themed.
class CursorWatcher : public QObject {
    Q_OBJECT

public:
    // Sticky: once a wait cursor is seen on any style or palette change, it stays true.
    bool m_bBusySeen = false;

protected:
    // Only watches; returning false lets every event go on to the frame.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
            const QCursor* cursor = QApplication::overrideCursor();
            // A null override cursor means none is set, which does not count as busy.
            m_bBusySeen = m_bBusySeen || (cursor && cursor->shape() == Qt::WaitCursor);
        }
        return false;
    }
};

// The colour text is written in, in an area of a picture: of its pixels, the one that stands
// out most from the background (the darkest on a light one, the lightest on a dark one), which
// a glyph's stems reach whole.
QColor Ink(const QImage& image, const QRect& area, const QColor& background) {
    // A lightness above 128 counts as a light background, so the darkest pixel is sought; white
    // (255) gives darkText true, black (0) gives false.
    const bool darkText = background.lightness() > 128;
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Ink moves only to a pixel strictly further from the background in the chosen
            // direction; on white, pixels of lightness 200, 60, 120 make ink 200, then 60, then
            // stay at 60. If no pixel differs, the background itself is returned.
            if ((pixel.lightness() < ink.lightness()) == darkText && pixel.lightness() != ink.lightness()) ink = pixel;
        }
    }
    return ink;
}

bool Near(const QColor& a, const QColor& b) {
    // Each channel may differ by up to 40: #000000 against #202020 (32 apart) is near, against
    // #303030 (48 apart) it is not.
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 && std::abs(a.blue() - b.blue()) <= 40;
}

}  // namespace

class VisualStyleTest : public QObject {
    Q_OBJECT

private slots:
    // Each test function, and each data row, gets its own FrameSession, dropped again in cleanup.
    void init() { m_Session = std::make_unique<FrameSession>(); }
    void cleanup() { m_Session.reset(); }

    void switchFollowsTable_data();
    void switchFollowsTable();
    void schemeStaysUntilChosenAgain();
    void startUsesStoredStyle_data();
    void startUsesStoredStyle();
    void looksDiffer();
    void waitCursorDuringSwitch();
    void systemSettingChangeKeepsLook();
    void disabledItemsAreDrawnApartInEveryLook();

private:
    std::unique_ptr<FrameSession> m_Session;
};

// Columns: the command sent, the expected dynamic type name of the manager, the Office 2007 scheme
// or kNoScheme, the docking mode, and whether exactly this id carries the radio mark.
void VisualStyleTest::switchFollowsTable_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("manager");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("docking");
    QTest::addColumn<bool>("marked");
    const QByteArray office2007 = typeid(CMFCVisualManagerOffice2007).name();
    QTest::newRow("205") << 205 << QByteArray(typeid(CMFCVisualManager).name()) << kNoScheme << int(DT_STANDARD) << true;
    QTest::newRow("206") << 206 << QByteArray(typeid(CMFCVisualManagerOfficeXP).name()) << kNoScheme << int(DT_STANDARD) << true;
    QTest::newRow("207") << 207 << QByteArray(typeid(CMFCVisualManagerWindows).name()) << kNoScheme << int(DT_STANDARD) << true;
    QTest::newRow("208") << 208 << QByteArray(typeid(CMFCVisualManagerOffice2003).name()) << kNoScheme << int(DT_SMART) << true;
    QTest::newRow("209") << 209 << QByteArray(typeid(CMFCVisualManagerVS2005).name()) << kNoScheme << int(DT_SMART) << true;
    QTest::newRow("210") << 210 << QByteArray(typeid(CMFCVisualManagerVS2008).name()) << kNoScheme << int(DT_SMART) << true;
    // Rows 211 and 214 expect the Office 2007 manager with Silver, the scheme that 217 set just
    // before, and no mark.
    QTest::newRow("211") << 211 << office2007 << int(Scheme::Office2007_Silver) << int(DT_SMART) << false;
    QTest::newRow("214") << 214 << office2007 << int(Scheme::Office2007_Silver) << int(DT_SMART) << false;
    QTest::newRow("215") << 215 << office2007 << int(Scheme::Office2007_LunaBlue) << int(DT_SMART) << true;
    QTest::newRow("216") << 216 << office2007 << int(Scheme::Office2007_ObsidianBlack) << int(DT_SMART) << true;
    QTest::newRow("217") << 217 << office2007 << int(Scheme::Office2007_Silver) << int(DT_SMART) << true;
    QTest::newRow("218") << 218 << office2007 << int(Scheme::Office2007_Aqua) << int(DT_SMART) << true;
    QTest::newRow("219") << 219 << QByteArray(typeid(CMFCVisualManagerWindows7).name()) << kNoScheme << int(DT_SMART) << true;
    // 4711 lies outside 205–219, so switchFollowsTable hands it to OnApplicationLook directly
    // rather than through the router.
    QTest::newRow("outside") << 4711 << office2007 << int(Scheme::Office2007_Silver) << int(DT_SMART) << false;
}

void VisualStyleTest::switchFollowsTable() {
    QFETCH(int, id);
    QFETCH(QByteArray, manager);
    QFETCH(int, scheme);
    QFETCH(int, docking);
    QFETCH(bool, marked);
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // Silver first, so that rows without a scheme of their own show the one last chosen.
    QVERIFY(frame->Router().Execute(217));
    // Ids in 205–219 go through the router, so 211 and 214 are routed too; every other id reaches
    // OnApplicationLook directly.
    if (id >= 205 && id <= 219) {
        QVERIFY(frame->Router().Execute(id));  // the command, as the menu sends it
    } else {
        frame->OnApplicationLook(static_cast<unsigned>(id));
    }

    QCOMPARE(QByteArray(ManagerName()), manager);
    if (scheme != kNoScheme) QCOMPARE(int(CMFCVisualManagerOffice2007::GetStyle()), scheme);
    QCOMPARE(int(CDockingManager::GetDockingMode()), docking);
    // Animated docks must be on exactly when the docking mode is smart.
    QCOMPARE(bool(frame->dockOptions() & QMainWindow::AnimatedDocks), docking == DT_SMART);
    // The application member and the stored setting both equal the id, even for 4711, which no row
    // of the style table owns.
    QCOMPARE(theApp.m_nApplicationLook, unsigned(id));
    QCOMPARE(FrameSession::Settings().value("Workspace/ApplicationLook").toInt(), id);
    QCOMPARE(MarkedStyles(frame), marked ? QList<int>{id} : QList<int>{});
    // Only the 207 row also checks the 3D tab flag.
    if (id == 207) QVERIFY(CMFCVisualManagerWindows::m_b3DTabsXPTheme);
}

// Goes from 215 to 217 and checks that the mark follows. It then switches to 209 and 212 and
// checks that Silver, chosen by 217, is still the scheme.
void VisualStyleTest::schemeStaysUntilChosenAgain() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    QVERIFY(frame->Router().Execute(215));
    QCOMPARE(MarkedStyles(frame), QList<int>{215});
    QVERIFY(frame->Router().Execute(217));
    QCOMPARE(MarkedStyles(frame), QList<int>{217});
    QCOMPARE(FrameSession::Settings().value("Workspace/ApplicationLook").toInt(), 217);
    QVERIFY(frame->Router().Execute(209));
    QVERIFY(frame->Router().Execute(212));
    QCOMPARE(int(CMFCVisualManagerOffice2007::GetStyle()), int(Scheme::Office2007_Silver));
}

// Columns: the stored value (invalid means none), the expected look, the manager name (empty: not
// compared), the docking mode and the marked ids.
void VisualStyleTest::startUsesStoredStyle_data() {
    QTest::addColumn<QVariant>("stored");  // invalid: nothing stored
    QTest::addColumn<int>("look");
    QTest::addColumn<QByteArray>("manager");
    QTest::addColumn<int>("docking");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("first start") << QVariant() << 210 << QByteArray(typeid(CMFCVisualManagerVS2008).name())
                                 << int(DT_SMART) << QList<int>{210};
    // The frame's own smart docking gives way to the standard docking these styles leave.
    for (int id : {205, 206, 207}) {
        // The manager column stays empty for 205–207, so only the look, the docking, the mark and
        // the value written back are checked.
        QTest::addRow("stored %d", id) << QVariant(id) << id << QByteArray() << int(DT_STANDARD) << QList<int>{id};
    }
    // 212 is kept as the look with the Office 2007 manager and no mark; startUsesStoredStyle also
    // expects the LunaBlue scheme for it.
    QTest::newRow("stored 212") << QVariant(212) << 212 << QByteArray(typeid(CMFCVisualManagerOffice2007).name())
                                << int(DT_SMART) << QList<int>{};
    QTest::newRow("stored 99999") << QVariant(99999) << 99999 << QByteArray(typeid(CMFCVisualManagerOffice2007).name())
                                  << int(DT_SMART) << QList<int>{};
    // A string that is not a number gives the first-start result, 210.
    QTest::newRow("not a number") << QVariant("Office") << 210 << QByteArray(typeid(CMFCVisualManagerVS2008).name())
                                  << int(DT_SMART) << QList<int>{210};
    // 1 << 40 is 1099511627776, which does not fit the unsigned look, so 210 is expected; the
    // value written back is then 210.
    QTest::newRow("beyond 32 bits") << QVariant(qlonglong(1) << 40) << 210
                                    << QByteArray(typeid(CMFCVisualManagerVS2008).name()) << int(DT_SMART) << QList<int>{210};
}

void VisualStyleTest::startUsesStoredStyle() {
    QFETCH(QVariant, stored);
    QFETCH(int, look);
    QFETCH(QByteArray, manager);
    QFETCH(int, docking);
    QFETCH(QList<int>, marked);
    // Only a valid value is written, so the first-start row leaves the setting untouched.
    if (stored.isValid()) FrameSession::Settings().setValue("Workspace/ApplicationLook", stored);
    QVERIFY(m_Session->Start());
    QCOMPARE(theApp.m_nApplicationLook, unsigned(look));
    if (!manager.isEmpty()) QCOMPARE(QByteArray(ManagerName()), manager);
    QCOMPARE(int(CDockingManager::GetDockingMode()), docking);
    QCOMPARE(MarkedStyles(m_Session->Frame()), marked);
    // Written back as it was read, also when no row of the table is its own.
    QCOMPARE(FrameSession::Settings().value("Workspace/ApplicationLook").toLongLong(), qlonglong(look));
    // Only the 212 row compares the scheme.
    if (look == 212) QCOMPARE(int(CMFCVisualManagerOffice2007::GetStyle()), int(Scheme::Office2007_LunaBlue));
}

void VisualStyleTest::looksDiffer() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // The set sizes count distinct results across all looks.
    QSet<QString> sheets;
    QSet<QRgb> windows;
    for (int id : kStyleIds) {
        QVERIFY(frame->Router().Execute(id));
        sheets.insert(frame->styleSheet());
        windows.insert(QApplication::palette().color(QPalette::Window).rgb());
        // The view keeps its white background in every look.
        QCOMPARE(frame->GetActiveView()->palette().color(QPalette::Base), QColor(Qt::white));
    }
    // Every one of the 11 looks must give its own style sheet.
    QCOMPARE(sheets.size(), int(std::size(kStyleIds)));
    // At least 9 window colours among 11 looks, so up to two looks may share one.
    QVERIFY(windows.size() >= 9);
}

void VisualStyleTest::waitCursorDuringSwitch() {
    QVERIFY(m_Session->Start());
    CursorWatcher watcher;
    // The filter sits on the frame only, so only the frame's own style and palette changes are
    // inspected.
    m_Session->Frame()->installEventFilter(&watcher);
    m_Session->Frame()->OnApplicationLook(208);
    QVERIFY(watcher.m_bBusySeen);
    // The busy cursor is set and removed within OnApplicationLook; none is left afterwards.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void VisualStyleTest::systemSettingChangeKeepsLook() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    QVERIFY(frame->Router().Execute(216));
    // The window colour that 216 sets, taken before the red palette replaces it.
    const QColor black = QApplication::palette().color(QPalette::Window);
    // The system's theme changes under the program: its colours come in, the look stays.
    QApplication::setPalette(QPalette(Qt::red));
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(frame, &themeChange);
    // After the theme change the frame has put its 216 colours back over the red palette.
    QCOMPARE(QApplication::palette().color(QPalette::Window), black);
    QCOMPARE(theApp.m_nApplicationLook, 216u);
}

void VisualStyleTest::disabledItemsAreDrawnApartInEveryLook() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // With labels on, each toolbar button has a text area below its image, which the label
    // rectangle measures.
    frame->SetTextLabels(true);
    // The first menu of the bar is taken as the file menu.
    QMenu* fileMenu = frame->m_menuBar.GetMenu()->actions().value(0)->menu();
    QVERIFY(fileMenu != nullptr);
    QAction* recentFiles = nullptr;  // grayed until a file is opened or saved
    for (QAction* item : fileMenu->actions()) {
        // The item is found by its text prefix; if several match, the last one wins.
        if (item->text().startsWith(QStringLiteral("最近使ったファイル"))) recentFiles = item;
    }
    QVERIFY(recentFiles != nullptr);
    QStringList wrong;
    for (int id : kStyleIds) {
        QVERIFY(frame->Router().Execute(id));
        // The expected text colours come from the colours of the manager now in place.
        const LookTextColours texts = TextColoursOf(CMFCVisualManager::GetInstance()->Colours());
        // What is drawn, and what it should be: toolbar labels (below the images) and menu
        // items (right of the band of images).
        struct Drawn {
            const char* what;
            QColor ink;
            QColor expected;
        };
        std::vector<Drawn> drawn;
        // States are refreshed and pending events handled before grabbing, so the disabled items
        // are painted as disabled.
        frame->Actions().UpdateStates();
        QCoreApplication::processEvents();
        // The channel mean of the button gradient's two ends, e.g. red 0.8 and 0.6 gives 0.7; Ink
        // uses only its lightness.
        const QColor barMiddle = QColor::fromRgbF((texts.toolButton.background.redF() + texts.toolButton.backgroundEnd.redF()) / 2,
                                                  (texts.toolButton.background.greenF() + texts.toolButton.backgroundEnd.greenF()) / 2,
                                                  (texts.toolButton.background.blueF() + texts.toolButton.backgroundEnd.blueF()) / 2);
        for (const auto& [command, what, expected] :
             {std::tuple{ID_FILE_NEW, "toolbar label", texts.toolButton.text},
              std::tuple{ID_EDIT_CUT, "disabled toolbar label", texts.toolButtonDisabled.text}}) {
            QWidget* button = frame->m_toolBar.widgetForAction(frame->GetCommandAction(command));
            QVERIFY(button != nullptr);
            // Through the bar, which paints the background behind the button.
            const QImage shot = frame->m_toolBar.grab(button->geometry()).toImage();
            // With 24-pixel icons and a 40-pixel shot, the label runs from y 28 with height 10,
            // i.e. rows 28–37, and x from 2 to width−3, clear of the button's edges.
            const QRect label(2, frame->m_toolBar.iconSize().height() + 4, shot.width() - 4,
                              shot.height() - frame->m_toolBar.iconSize().height() - 6);
            drawn.push_back({what, Ink(shot, label, barMiddle), expected});
        }
        // The menu must be exposed before grab, or there would be nothing painted to read.
        fileMenu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
        const QImage menuShot = fileMenu->grab().toImage();
        for (const auto& [item, what, expected] :
             {std::tuple{frame->GetCommandAction(ID_FILE_NEW), "menu item", texts.menuItem.text},
              std::tuple{recentFiles, "disabled menu item", texts.menuItemDisabled.text}}) {
            // 32 pixels are skipped for the band of images, 2 at top and bottom and 4 at the
            // right.
            const QRect area = fileMenu->actionGeometry(item).adjusted(32, 2, -4, -2);
            // Both menu items use the normal item background as reference, including the disabled
            // one.
            drawn.push_back({what, Ink(menuShot, area, texts.menuItem.background), expected});
        }
        // Closed before the next look, so that the next popup shows and paints it anew.
        fileMenu->close();
        // Mismatches are collected over all looks and reported together, so one failing look does
        // not hide others.
        for (const Drawn& d : drawn) {
            if (!Near(d.ink, d.expected)) {
                wrong << QStringLiteral("look %1, %2: drawn in %3, not %4")
                             .arg(id)
                             .arg(QString::fromLatin1(d.what), d.ink.name(), d.expected.name());
            }
        }
    }
    // One line per mismatch, naming the look, the item and both colours.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_MAIN(VisualStyleTest)
#include "VisualStyleTest.moc"
