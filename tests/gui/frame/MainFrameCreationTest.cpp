// The main frame's creation: its bars in order, each step that can fail, the status bar's
// panes, the list of bars, docking, and the user images read at creation.
#include "app/CMainFrame.h"
#include "app/CRaftmereApp.h"
#include "app/CRaftmereDoc.h"
#include "app/CRaftmereView.h"
#include "platform/styles/DockingManager.h"
#include "tests/gui/frame/FrameTestSupport.h"
#include "platform/InjectedFailures.h"
#include "platform/bars/KeyLockState.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {


// A bitmap file of exactly size bytes: a small valid picture followed by padding.
QByteArray BitmapOfSize(qint64 size) {
    // The picture is 48 by 15 pixels so that, cut into 16-pixel images, it gives exactly three,
    // and filled with one colour so any pixel of any image can be checked against Qt::darkCyan.
    QImage image(48, 15, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // Zero bytes after the encoded picture bring the array to exactly size bytes; the size rows in
    // userImages_data rely on this to sit on either side of the size limit.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failing QVERIFY or QCOMPARE here records the failure and returns from this helper only;
    // the calling test then goes on and fails at its own checks.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Flattens a menu into comparable strings: hidden actions are left out, and each separator becomes
// "-".
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions) {
        if (action->isVisible()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

}  // namespace

class MainFrameCreationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every test function, so each test gets a new
    // FrameSession with its own temporary folder and settings store, and no test sees another's
    // saved workspace.
    void init() { m_Session = std::make_unique<FrameSession>(); }
    void cleanup() { m_Session.reset(); }

    void barsAreBuiltInOrder();
    void failingStepStopsCreation_data();
    void failingStepStopsCreation();
    void failedStartLeavesNoWindow();
    void statusBarShowsLockIndicators();
    void viewMenuShowsHidesAndMarksBars();
    void barListInContextMenuAndViewMenu();
    void rightClickOnAnyBarShowsBarList();
    void barsDockOnEverySideAndFloat();
    void floatingBarShowsItsTitle();
    void floatingBarClosesAndDocksAgainOnDoubleClick();
    void menuBarDockedOnASideIsAColumn();
    void closingDuringPreviewKeepsBars();
    void userImages_data();
    void userImages();
    void userImagesThatAreNoFile();

private:
    std::unique_ptr<FrameSession> m_Session;
};

void MainFrameCreationTest::barsAreBuiltInOrder() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();

    QCOMPARE(frame->m_menuBar.GetDlgCtrlID(), AFX_IDW_MENUBAR);
    // The pane style is compared as the exact combined value the menu bar reports.
    QCOMPARE(frame->m_menuBar.GetPaneStyle(), 0x50402808u | 0x34u);
    QCOMPARE(frame->menuWidget(), nullptr);  // the menu lives in the bar
    // The menu bar's menu holds five top-level menus.
    QVERIFY(frame->m_menuBar.GetMenu()->actions().size() == 5);

    QCOMPARE(frame->m_toolBar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    QCOMPARE(frame->m_toolBar.GetButtons(), kStandardButtons);
    QCOMPARE(frame->m_toolBar.windowTitle(), QStringLiteral("標準"));
    QToolButton* customize = frame->m_toolBar.GetCustomizeButton();
    QVERIFY(customize);
    const QList<QAction*> customizeItems = customize->menu()->actions();
    QCOMPARE(customizeItems.back()->text(), QStringLiteral("カスタマイズ..."));
    // Quick customization: one check item per button, all shown.
    QMenu* quick = customizeItems.front()->menu();
    QVERIFY(quick);
    // The quick-customization submenu is looked up again after the signal, so the check counts the
    // items the handler leaves in place rather than a pointer taken before it ran.
    emit customize->menu()->aboutToShow();
    quick = customize->menu()->actions().front()->menu();
    int checked = 0;
    for (QAction* item : quick->actions()) checked += item->isChecked() ? 1 : 0;
    // kStandardButtons has ten entries, two of them 0 for separators, so eight buttons give eight
    // checked items.
    QCOMPARE(checked, 8);
    // The menu bar is docked above the toolbar, each in a row of its own.
    QCOMPARE(frame->toolBarArea(&frame->m_menuBar), Qt::TopToolBarArea);
    QCOMPARE(frame->toolBarArea(&frame->m_toolBar), Qt::TopToolBarArea);
    // The toolbar starts a row of its own below the menu bar, so the menu bar's y is the smaller
    // one.
    QVERIFY(frame->toolBarBreak(&frame->m_toolBar));
    QVERIFY(frame->m_menuBar.y() < frame->m_toolBar.y());

    QCOMPARE(frame->m_statusBar.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    // Four panes: the message pane at index 0 and the three lock-key indicators at 1 to 3 that
    // statusBarShowsLockIndicators reads.
    QCOMPARE(frame->m_statusBar.GetCount(), 4);
    QCOMPARE(frame->m_statusBar.GetPaneText(0), QStringLiteral("レディ"));

    // After the bars: the style, the docking mode it leaves, and its write-back.
    QCOMPARE(CDockingManager::GetDockingMode(), DT_SMART);
    QCOMPARE(frame->GetAutoHideAlignment(), CBRS_ALIGN_ANY);
    // Read through FrameSession::Settings, which addresses the store redirected into the session's
    // temporary folder, so the value was written by this run.
    QCOMPARE(FrameSession::Settings().value("Workspace/ApplicationLook").toInt(), ID_VIEW_APPLOOK_VS_2008);
    QVERIFY(!frame->styleSheet().isEmpty());
    QVERIFY(CMFCToolBar::IsQuickCustomizationEnabled());
    // Toolbar images for the menus, from the 24-bit collection.
    QVERIFY(!frame->GetCommandAction(ID_SORTING_SORTALPHABETIC)->icon().isNull());
    QVERIFY(!frame->GetCommandAction(ID_FILE_NEW)->icon().isNull());

    const std::list<unsigned>& basic = CMFCToolBar::GetBasicCommands();
    // Twenty-two basic commands, from ID_FILE_NEW to ID_SORTING_GROUPBYTYPE; the application-look
    // commands are not among them.
    QCOMPARE(basic.size(), size_t(22));
    QCOMPARE(basic.front(), unsigned(ID_FILE_NEW));
    QCOMPARE(basic.back(), unsigned(ID_SORTING_GROUPBYTYPE));
    QVERIFY(!CMFCToolBar::IsBasicCommand(ID_VIEW_APPLOOK_VS_2008));
}

// Each row names the step made to fail and which earlier parts still exist. For example the
// "toolbar resource" row has the menu bar and the toolbar window made, but no buttons and no
// customize button, because the failure is in loading the buttons.
void MainFrameCreationTest::failingStepStopsCreation_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("menuBarMade");
    QTest::addColumn<bool>("toolBarMade");
    QTest::addColumn<bool>("toolBarLoaded");
    // Each failure stops at once: nothing after it happens, the style is never stored.
    QTest::newRow("base frame") << int(PlatformStep::FrameWindow) << false << false << false;
    QTest::newRow("menu bar") << int(PlatformStep::MenuBar) << false << false << false;
    QTest::newRow("toolbar") << int(PlatformStep::ToolBar) << true << false << false;
    QTest::newRow("toolbar resource") << int(PlatformStep::ToolBarResource) << true << true << false;
    QTest::newRow("status bar") << int(PlatformStep::StatusBar) << true << true << true;
}

void MainFrameCreationTest::failingStepStopsCreation() {
    QFETCH(int, step);
    QFETCH(bool, menuBarMade);
    QFETCH(bool, toolBarMade);
    QFETCH(bool, toolBarLoaded);
    // The frame here is built directly, not through FrameSession::Start, so the program resources
    // are set first.
    SetProgramResources(ProgramResources());
    // The failure lasts for this object's scope, which covers the whole frame creation below.
    ScopedStepFailure failure(static_cast<PlatformStep>(step));
    CMainFrame frame;
    // The document and the view are handed over as unique_ptr, so LoadFrame takes them over
    // whether or not creation succeeds.
    QVERIFY(!frame.LoadFrame(IDR_MAINFRAME, std::make_unique<CRaftmereDoc>(), std::make_unique<CRaftmereView>()));

    QCOMPARE(frame.m_menuBar.GetDlgCtrlID() == AFX_IDW_MENUBAR, menuBarMade);
    QCOMPARE(frame.m_toolBar.GetDlgCtrlID() == AFX_IDW_TOOLBAR, toolBarMade);
    QCOMPARE(!frame.m_toolBar.GetButtons().empty(), toolBarLoaded);
    QCOMPARE(frame.m_toolBar.HasCustomizeButton(), toolBarLoaded);
    // The status bar is the last bar, and it is never made in any row, including the row where its
    // own step fails.
    QCOMPARE(frame.m_statusBar.GetDlgCtrlID(), 0);
    QVERIFY(!FrameSession::Settings().contains("Workspace/ApplicationLook"));
}

void MainFrameCreationTest::failedStartLeavesNoWindow() {
    // With the status bar step failing, InitInstance returns false; m_bRunning stays false, so
    // neither Stop nor the session's destructor calls ExitInstance.
    ScopedStepFailure failure(PlatformStep::StatusBar);
    QVERIFY(!m_Session->Start());
    QCOMPARE(theApp.GetMainWnd(), nullptr);
}

void MainFrameCreationTest::statusBarShowsLockIndicators() {
    // The lambda captures caps by reference, so changing caps later changes what the source
    // reports without installing it again.
    std::optional<bool> caps = true;
    // The source is installed before Start so that the status bar reads it from its first update:
    // Caps on shows "CAP", Num off leaves pane 2 empty, and every other key is unknown and leaves
    // pane 3 empty.
    SetLockStateSource([&caps](LockKey key) -> std::optional<bool> {
        if (key == LockKey::Caps) return caps;
        if (key == LockKey::Num) return false;
        return std::nullopt;  // the platform cannot tell
    });
    QVERIFY(m_Session->Start());
    CMFCStatusBar& bar = m_Session->Frame()->m_statusBar;
    QCOMPARE(bar.GetPaneText(1), QStringLiteral("CAP"));
    QCOMPARE(bar.GetPaneText(2), QString());
    QCOMPARE(bar.GetPaneText(3), QString());

    // Pressing the lock key turns it off; the pane follows the next key event.
    caps = false;
    // The key event goes to the frame's window; the source already reports Caps off, so the pane
    // is cleared by the next refresh and not by the key itself.
    QTest::keyClick(m_Session->Frame()->windowHandle(), Qt::Key_CapsLock);
    QCOMPARE(bar.GetPaneText(1), QString());
}

void MainFrameCreationTest::viewMenuShowsHidesAndMarksBars() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    const CommandRouter& router = frame->Router();
    // Each command is run twice: the first run hides the bar and clears its check mark, the second
    // shows it and sets the mark again, so the check state always follows the bar's visibility.
    for (int id : {ID_VIEW_STATUS_BAR, ID_VIEW_TOOLBAR}) {
        QWidget* bar = id == ID_VIEW_STATUS_BAR ? static_cast<QWidget*>(&frame->m_statusBar) : &frame->m_toolBar;
        QVERIFY(router.QueryState(id).m_bChecked);
        QVERIFY(router.Execute(id));
        QVERIFY(!bar->isVisible());
        QVERIFY(!router.QueryState(id).m_bChecked);
        QVERIFY(router.Execute(id));
        QVERIFY(bar->isVisible());
        QVERIFY(router.QueryState(id).m_bChecked);
    }
}

void MainFrameCreationTest::barListInContextMenuAndViewMenu() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // The popup menu is held in a unique_ptr, so it is deleted when the test ends.
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    // The list names the toolbar by its title, then the results pane, then a separator and the
    // customize entry.
    QCOMPARE(Texts(popup->actions()), (QStringList{"標準", "結果", "-", "カスタマイズ..."}));
    QVERIFY(popup->actions().front()->isChecked());
    // The toolbar's entry starts checked; triggering it hides the toolbar.
    popup->actions().front()->trigger();
    QVERIFY(!frame->m_toolBar.isVisible());

    // The View menu's placeholder gives way to the same list when its menu opens.
    QMenu* toolbars = nullptr;
    for (QMenu* menu : frame->m_menuBar.GetMenu()->findChildren<QMenu*>()) {
        // The submenu is found by the start of its title, since only the prefix is compared.
        if (menu->title().startsWith(QStringLiteral("ツール バーとドッキング ウィンドウ"))) toolbars = menu;
    }
    QVERIFY(toolbars);
    emit toolbars->aboutToShow();
    emit toolbars->aboutToShow();  // twice: the list is not doubled
    QCOMPARE(Texts(toolbars->actions()), (QStringList{"標準", "結果", "-", "カスタマイズ..."}));
    // Texts skips hidden actions, so the raw list can hold an entry before the toolbar's; index 1
    // is the toolbar's item, unchecked because the popup above hid the toolbar.
    QVERIFY(!toolbars->actions()[1]->isChecked());
    toolbars->actions()[1]->trigger();
    QVERIFY(frame->m_toolBar.isVisible());
}

void MainFrameCreationTest::rightClickOnAnyBarShowsBarList() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // The empty right end of each bar's row.
    for (QWidget* bar : {static_cast<QWidget*>(frame->m_menuBar.GetMenu()), static_cast<QWidget*>(&frame->m_toolBar)}) {
        // Five pixels from the right end, halfway down: past the last menu or button, where the
        // bar itself gets the click.
        const QPoint at(bar->width() - 5, bar->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &click);
        // QTRY_VERIFY polls while processing events, since the popup can appear after the event
        // has been handled.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(Texts(list->actions()), (QStringList{"標準", "結果", "-", "カスタマイズ..."}));
        list->close();
        // Waiting until no popup is open keeps the next bar's check from finding this menu.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
}

void MainFrameCreationTest::barsDockOnEverySideAndFloat() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    for (CMFCToolBar* bar : {static_cast<CMFCToolBar*>(&frame->m_menuBar), &frame->m_toolBar}) {
        QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);
        QVERIFY(bar->isMovable());
        QVERIFY(bar->isFloatable());
    }
    // Where the user leaves a bar is where it is at the next start.
    frame->addToolBar(Qt::LeftToolBarArea, &frame->m_toolBar);
    frame->addToolBar(Qt::BottomToolBarArea, &frame->m_menuBar);
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    frame = m_Session->Frame();
    QCOMPARE(frame->toolBarArea(&frame->m_toolBar), Qt::LeftToolBarArea);
    QCOMPARE(frame->toolBarArea(&frame->m_menuBar), Qt::BottomToolBarArea);
}

void MainFrameCreationTest::floatingBarShowsItsTitle() {
    QVERIFY(m_Session->Start());
    CMFCToolBar& bar = m_Session->Frame()->m_toolBar;
    // Dragged by its grip, away from every dock.
    const QPoint grip(3, bar.height() / 2);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(&bar, grip + QPoint(step * 10, step * 20));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(100, 200));
    QTRY_VERIFY(bar.isFloating());

    // Before the first button: the title, in the bar's text colour; also where a restart puts
    // the floating bar.
    const auto showsTitle = [](CMFCToolBar& floating) {
        QFont bold = floating.font();
        bold.setBold(true);
        if (!QTest::qWaitFor([&] { return floating.ButtonWidget(0)->x() > QFontMetrics(bold).horizontalAdvance("標準"); })) {
            return false;
        }
        const QImage shot = floating.grab(QRect(0, 0, floating.ButtonWidget(0)->x(), floating.height())).toImage();
        const QColor text = floating.palette().color(floating.foregroundRole());
        int textPixels = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) textPixels += shot.pixelColor(x, y) == text ? 1 : 0;
        }
        return textPixels > 10;
    };
    QVERIFY(showsTitle(bar));
    // The floating bar is moved to a fixed place on the screen before Stop, so the position saved
    // at close is on the screen.
    bar.move(100, 100);  // on the screen, wherever the offscreen cursor was
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    // The floating state saved at close is restored at the next start, and the title must be drawn
    // there too.
    QVERIFY(m_Session->Frame()->m_toolBar.isFloating());
    QVERIFY(showsTitle(m_Session->Frame()->m_toolBar));
}

void MainFrameCreationTest::floatingBarClosesAndDocksAgainOnDoubleClick() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    for (CMFCToolBar* bar : {&frame->m_toolBar, static_cast<CMFCToolBar*>(&frame->m_menuBar)}) {
        QCOMPARE(frame->toolBarArea(bar), Qt::TopToolBarArea);
        // Dragged by its grip, away from every dock.
        const QPoint grip(3, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
        for (int step = 1; step <= 10; ++step) QTest::mouseMove(bar, grip + QPoint(step * 10, step * 20));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(100, 200));
        QTRY_VERIFY(bar->isFloating());

        // The close button is found by its object name; the two branches below expect the toolbar
        // to have a visible one and the menu bar none.
        auto* close = bar->findChild<QToolButton*>(QStringLiteral("floatingBarClose"));
        if (bar == &frame->m_toolBar) {
            // A close button beside the title: the bar goes, as from the list of bars.
            QVERIFY(close != nullptr);
            QTRY_VERIFY(close->isVisible());
            // The close button lies left of the first button's widget, in the title area.
            QVERIFY(close->geometry().right() < bar->widgetForAction(bar->actions().value(0))->x());
            close->click();
            QVERIFY(!bar->isVisible());
            // Closing clears the bar's toggle action, just as choosing it in the list of bars
            // does.
            QVERIFY(!bar->toggleViewAction()->isChecked());
            // Shown again, the bar is still floating, so the double click below docks it from the
            // floating state.
            bar->show();
            QVERIFY(bar->isFloating());
        } else {
            QVERIFY(close == nullptr || !close->isVisible());  // the menu bar stays
        }
        // A double click on the title docks it where it was.
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QTRY_VERIFY(!bar->isFloating());
        QCOMPARE(frame->toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->findChild<QToolButton*>(QStringLiteral("floatingBarClose")) ||
                !bar->findChild<QToolButton*>(QStringLiteral("floatingBarClose"))->isVisible());
    }
}

void MainFrameCreationTest::menuBarDockedOnASideIsAColumn() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCMenuBar& bar = frame->m_menuBar;
    const QList<QAction*> menus = bar.GetMenu()->actions();
    for (Qt::ToolBarArea side : {Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
        // Docked on either side, the bar turns vertical and narrower than 150 pixels, and the
        // horizontal menu is hidden.
        frame->addToolBar(side, &bar);
        QTRY_COMPARE(bar.orientation(), Qt::Vertical);
        QTRY_VERIFY(bar.width() < 150);
        QVERIFY(!bar.GetMenu()->isVisible());
        // Every menu, one under the other, opening the menu of the menu bar.
        const QList<QToolButton*> buttons = bar.MenuButtons();
        QCOMPARE(buttons.size(), menus.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QTRY_VERIFY(buttons[i]->isVisible());
            QCOMPARE(buttons[i]->menu(), menus[i]->menu());
            QCOMPARE(buttons[i]->text(), menus[i]->text());
            if (i > 0) QVERIFY(buttons[i]->y() > buttons[i - 1]->y());
        }
    }
    // Back at the top: the menu bar again.
    frame->addToolBar(Qt::TopToolBarArea, &bar);
    QTRY_COMPARE(bar.orientation(), Qt::Horizontal);
    QTRY_VERIFY(bar.GetMenu()->isVisible());
    for (QToolButton* button : bar.MenuButtons()) QVERIFY(!button->isVisible());
}

void MainFrameCreationTest::closingDuringPreviewKeepsBars() {
    QVERIFY(m_Session->Start());
    // Print preview hides the toolbar; stopping during the preview must not save that hidden
    // state, so both bars are visible after the restart.
    QVERIFY(m_Session->Frame()->Router().Execute(ID_FILE_PRINT_PREVIEW));
    QVERIFY(!m_Session->Frame()->m_toolBar.isVisible());
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    QVERIFY(m_Session->Frame()->m_toolBar.isVisible());
    QVERIFY(m_Session->Frame()->m_menuBar.isVisible());
}

void MainFrameCreationTest::userImages_data() {
    // The file column holds the exact bytes of the file; the loaded column tells whether the frame
    // keeps the images.
    QTest::addColumn<QByteArray>("file");  // empty: no file
    QTest::addColumn<bool>("loaded");
    QTest::newRow("missing") << QByteArray() << false;
    // 819200 bytes is accepted and 819201 is not: the size limit includes its own value.
    QTest::newRow("exactly the limit") << BitmapOfSize(819200) << true;
    QTest::newRow("one byte over") << BitmapOfSize(819201) << false;
    // The two signature bytes followed by filler that is no valid header.
    QTest::newRow("not a bitmap") << QByteArray("BM") + QByteArray(4000, '\x7f') << false;
    QByteArray truncated = BitmapOfSize(2000).left(60);
    QTest::newRow("truncated") << truncated << false;
    // A header that promises a picture far larger than the decoder may allocate.
    QByteArray huge = BitmapOfSize(3000);
    const qint32 side = 60000;
    // In the BMP info header, the width is stored at byte 18 and the height at byte 22; both are
    // set to 60000 while the file stays 3000 bytes.
    huge.replace(18, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    huge.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    QTest::newRow("huge header") << huge << false;
    // One whose promised rows times their bytes is more than 64 bits can count.
    QByteArray overflowing = BitmapOfSize(3000);
    const qint32 widest = 0x7fffffff;
    const quint16 bitsPerPixel = 32;
    // Width and height are 0x7fffffff and the bits per pixel, at byte 28, are 32: each row needs
    // about 2^33 bytes, and all the rows together about 2^64, beyond what a signed 64-bit count
    // holds.
    overflowing.replace(18, 4, QByteArray(reinterpret_cast<const char*>(&widest), 4));
    overflowing.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&widest), 4));
    overflowing.replace(28, 2, QByteArray(reinterpret_cast<const char*>(&bitsPerPixel), 2));
    QTest::newRow("rows beyond 64 bits") << overflowing << false;
}

void MainFrameCreationTest::userImages() {
    QFETCH(QByteArray, file);
    QFETCH(bool, loaded);
    // The file is written into the session folder, which is also the working directory, before
    // Start, because the images are read while the frame is created.
    if (!file.isEmpty()) WriteBytes(m_Session->Path(QStringLiteral("UserImages.bmp")), file);
    QVERIFY(m_Session->Start());
    CMFCToolBarImages* images = CMFCToolBar::GetUserImages();
    // A null pointer is the only sign that the images were refused.
    QCOMPARE(images != nullptr, loaded);
    if (loaded) {
        QCOMPARE(images, &m_Session->Frame()->m_userImages);
        QCOMPARE(images->GetCount(), 3);  // 48 pixels of 16-pixel images
        // Pixel (3, 3) of the first image holds the fill colour, so the pixels were decoded and
        // not just the size.
        QCOMPARE(images->GetImage(0).pixelColor(3, 3), QColor(Qt::darkCyan));
    }
    m_Session->Stop();
    // After Stop the user images are gone.
    QCOMPARE(CMFCToolBar::GetUserImages(), nullptr);
}

void MainFrameCreationTest::userImagesThatAreNoFile() {
    // Whatever is not a regular file is not read: no wait for a FIFO's writer.
    FifoWithoutWriter fifo(QFile::encodeName(m_Session->Path(QStringLiteral("UserImages.bmp"))).toStdString());
    QVERIFY(m_Session->Start());
    QVERIFY(!fifo.HadToRelease());
    QCOMPARE(CMFCToolBar::GetUserImages(), nullptr);
}

// QTEST_MAIN supplies the test program's main, which creates the application object and runs every
// private slot as a test.
QTEST_MAIN(MainFrameCreationTest)
#include "MainFrameCreationTest.moc"
