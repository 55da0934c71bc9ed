// The view in its frame: commands through the router, the edit context menu, printing and
// print preview.
#include "app/CMainFrame.h"
#include "app/CRaftmereView.h"
#include "core/DataLines.h"
#include "platform/CommandRouter.h"
#include "platform/FrameworkTexts.h"
#include "platform/InjectedFailures.h"
#include "platform/MessageBoxes.h"
#include "platform/PrintPreviewPane.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A menu's global position, and the shown text and enabled state of each of its actions, in order.
struct SeenMenu {
    QPoint position;
    QStringList texts;
    QList<bool> enabled;
};

// Records and closes every popup menu that opens while it lives.
class PopupCloser {
public:
    PopupCloser() {
        // A menu's exec runs its own event loop, so this 10 ms timer fires inside it; closing the
        // menu ends exec, which lets the test code continue.
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) return;
            SeenMenu seen{menu->pos(), {}, {}};
            for (QAction* action : menu->actions()) {
                seen.texts << ShownMenuText(action);
                seen.enabled << action->isEnabled();
            }
            m_Seen.push_back(seen);
            menu->close();
        });
        m_Timer.start(10);
    }
    std::vector<SeenMenu> m_Seen;

private:
    QTimer m_Timer;
};

// Pages, images and fonts of a PDF file written by Qt; the dictionaries are not compressed.
struct PdfSummary {
    int pages = 0;
    int images = 0;
    int fonts = 0;
};

PdfSummary Summarise(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = file.readAll();
    PdfSummary summary;
    // Requiring a newline, space or slash after "/Type /Page" keeps "/Type /Pages" out of the page
    // count. A file that cannot be opened counts as all zeros.
    summary.pages = pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/");
    summary.images = pdf.count("/Subtype /Image");
    summary.fonts = pdf.count("/Type /Font");
    return summary;
}

}  // namespace

// Each test uses a fresh program whose view has the small lattice set, and drops it in cleanup.
class ViewShellTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleAndApplicationName();
    void commandsNobodyHandlesAreDisabled_data();
    void commandsNobodyHandlesAreDisabled();
    void rightClickShowsEditMenuOnceAtMouse();
    void keyboardShowsEditMenuBesideCorner();
    void idleViewPrintsEmptyPage();
    void printWithPendingRequestPerformsItOnThePage();
    void previewTakesViewPlaceUntilClosed();
    void previewThatCannotStartSaysSoAndKeepsTheView();
    void messageBoxKeepsALineWhole();
    void oneActionPerCommandAndEditKeysDoNothing();
    void printCommandAsksPrinterFirst();
    void settingsOkTakesValuesAndRequestsRun();
    void settingsCancelRequestsNothing();

private:
    std::unique_ptr<ProgramUnderTest> m_Program;
    CRaftmereView* m_View = nullptr;
};

void ViewShellTest::init() {
    m_Program = std::make_unique<ProgramUnderTest>();
    QVERIFY(m_Program->Ok());
    m_View = m_Program->View();
    UseSmallLattice(m_View);
}

void ViewShellTest::cleanup() { m_Program.reset(); }

void ViewShellTest::titleAndApplicationName() {
    // The frame's title is the document's name, a dash, then the application name.
    QCOMPARE(m_Program->Frame()->windowTitle(), QStringLiteral("無題 - Raftmere"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Raftmere"));
}

void ViewShellTest::commandsNobodyHandlesAreDisabled_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("print") << ID_FILE_PRINT << true;
    QTest::newRow("print preview") << ID_FILE_PRINT_PREVIEW << true;
    QTest::newRow("parameter setting") << ID_PARAMETER_SETTING << true;
    QTest::newRow("exit") << ID_APP_EXIT << true;
    // The edit commands have no handler on any target, so the router reports them disabled; the
    // other four are enabled.
    QTest::newRow("undo") << ID_EDIT_UNDO << false;
    QTest::newRow("cut") << ID_EDIT_CUT << false;
    QTest::newRow("copy") << ID_EDIT_COPY << false;
    QTest::newRow("paste") << ID_EDIT_PASTE << false;
}

void ViewShellTest::commandsNobodyHandlesAreDisabled() {
    QFETCH(int, id);
    QFETCH(bool, enabled);
    // Find the item in the menu bar and let its menu update it, as opening it would.
    QAction* item = nullptr;
    for (QMenu* menu : m_Program->Frame()->m_menuBar.GetMenu()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (CommandRouter::CommandId(action) == id) {
                // Emitting aboutToShow lets the menu refresh its actions as opening it would. The
                // action's enabled state must then match the router's QueryState for the same id.
                emit menu->aboutToShow();
                item = action;
            }
        }
    }
    QVERIFY(item);
    QCOMPARE(item->isEnabled(), enabled);
    QCOMPARE(m_Program->Frame()->Router().QueryState(id).m_bEnabled, enabled);
}

void ViewShellTest::rightClickShowsEditMenuOnceAtMouse() {
    PopupCloser closer;
    const QPoint click(30, 40);
    // The popup must open once, at the global position of the click, with three edit items all
    // disabled.
    QTest::mouseClick(m_View, Qt::RightButton, Qt::NoModifier, click);
    QTest::qWait(50);

    QCOMPARE(closer.m_Seen.size(), size_t(1));
    QCOMPARE(closer.m_Seen[0].position, m_View->mapToGlobal(click));
    QCOMPARE(closer.m_Seen[0].texts, QStringList({QStringLiteral("切り取り(&T)\tCtrl+X"), QStringLiteral("コピー(&C)\tCtrl+C"),
                                                  QStringLiteral("貼り付け(&P)\tCtrl+V")}));
    QCOMPARE(closer.m_Seen[0].enabled, QList<bool>({false, false, false}));
}

void ViewShellTest::keyboardShowsEditMenuBesideCorner() {
    PopupCloser closer;
    // The keyboard event's position is ignored: every menu must open at (5, 5) in view
    // coordinates. F10 without Shift adds no menu, so two menus are seen in all.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(200, 100), m_View->mapToGlobal(QPoint(200, 100)));
    QApplication::sendEvent(m_View, &event);
    // Shift+F10 asks for it the same way; F10 alone does not.
    QTest::keyClick(m_View, Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(m_View, Qt::Key_F10);

    QCOMPARE(closer.m_Seen.size(), size_t(2));
    for (const SeenMenu& seen : closer.m_Seen) QCOMPARE(seen.position, m_View->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(closer.m_Seen[1].texts.size(), 3);
}

void ViewShellTest::idleViewPrintsEmptyPage() {
    const QString path = QStringLiteral("idle.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    // An idle view prints one page with no image and no font, and the print does not create the
    // data file.
    QVERIFY(m_View->PrintTo(printer, true));

    const PdfSummary pdf = Summarise(path);
    QCOMPARE(pdf.pages, 1);
    QCOMPARE(pdf.images, 0);
    QCOMPARE(pdf.fonts, 0);
    QVERIFY(!QFile::exists(m_Program->DataFilePath()));
}

void ViewShellTest::printWithPendingRequestPerformsItOnThePage() {
    // A page is drawn under the same condition as a paint: a pending request runs onto it.
    m_View->m_bDisplayImage = 1;
    // Setting the flag directly stands for a request made before a paint; printing must perform
    // it, showing both picture-mode boxes and putting one image on the page.
    m_View->m_bRunRequested = 1;
    MessageBoxAnswerer answerer;
    const QString path = QStringLiteral("run.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    QVERIFY(m_View->PrintTo(printer, true));

    QCOMPARE(answerer.Seen().size(), size_t(2));
    QCOMPARE(m_View->m_bRunRequested, 0);
    const PdfSummary pdf = Summarise(path);
    QCOMPARE(pdf.pages, 1);
    QCOMPARE(pdf.images, 1);
    QCOMPARE(ReadLines(m_Program->DataFilePath()).size(), 3);

    // Printing again, now idle, gives an empty page.
    QVERIFY(m_View->PrintTo(printer, true));
    QCOMPARE(Summarise(path).images, 0);
}

void ViewShellTest::previewTakesViewPlaceUntilClosed() {
    CMainFrame* frame = m_Program->Frame();
    // The preview pane replaces the view, and the menu bar and tool bar are hidden while it is
    // shown.
    QVERIFY(frame->Router().Execute(ID_FILE_PRINT_PREVIEW));

    PrintPreviewPane* pane = frame->GetPrintPreview();
    QVERIFY(pane);
    QTRY_VERIFY(pane->isVisible());
    QVERIFY(!m_View->isVisible());
    QVERIFY(!frame->m_menuBar.isVisible());
    QVERIFY(!frame->m_toolBar.isVisible());
    QCOMPARE(pane->BarAction(AFX_ID_PREVIEW_CLOSE)->text(), QStringLiteral("&閉じる"));

    // Closing removes the pane at once, while the view becomes visible only through the event
    // loop, which is why QTRY_VERIFY polls for it.
    pane->BarAction(AFX_ID_PREVIEW_CLOSE)->trigger();
    QVERIFY(!frame->GetPrintPreview());
    QTRY_VERIFY(m_View->isVisible());
    QVERIFY(frame->m_menuBar.isVisible());
    QVERIFY(frame->m_toolBar.isVisible());
    QCOMPARE(m_View->m_bRunRequested, 0);

    // Escape closes it as well.
    QVERIFY(frame->Router().Execute(ID_FILE_PRINT_PREVIEW));
    QVERIFY(frame->GetPrintPreview());
    // Escape must reach the preview widget, so the test waits until that widget has the focus
    // before sending the key.
    QTRY_VERIFY(frame->GetPrintPreview()->Preview()->hasFocus());
    QTest::keyClick(frame->GetPrintPreview()->Preview(), Qt::Key_Escape);
    QVERIFY(!frame->GetPrintPreview());
    QTRY_VERIFY(m_View->isVisible());
}

void ViewShellTest::previewThatCannotStartSaysSoAndKeepsTheView() {
    CMainFrame* frame = m_Program->Frame();
    {
        // While this object lives the preview step fails: one warning box with the framework's
        // command-failed text appears, and the view, menu bar and tool bar stay shown.
        ScopedStepFailure noPreview(PlatformStep::PrintPreview);
        MessageBoxAnswerer answerer;
        frame->Router().Execute(ID_FILE_PRINT_PREVIEW);
        QCOMPARE(answerer.Seen().size(), std::size_t{1});
        QCOMPARE(answerer.Seen()[0].text, QString::fromUtf8(kCommandFailedMessage));  // the framework's 61705
        QCOMPARE(answerer.Seen()[0].icon, QMessageBox::Warning);
    }
    QVERIFY(!frame->GetPrintPreview());
    QVERIFY(m_View->isVisible());
    QVERIFY(frame->m_menuBar.isVisible());
    QVERIFY(frame->m_toolBar.isVisible());
    QCOMPARE(m_View->m_bRunRequested, 0);
    // Once the printer is there again, the preview starts.
    QVERIFY(frame->Router().Execute(ID_FILE_PRINT_PREVIEW));
    QVERIFY(frame->GetPrintPreview());
}

void ViewShellTest::messageBoxKeepsALineWhole() {
    // A picture's result line, as long as they come: on one line in its box.
    const QString line =
        QString::fromStdString(FormatDataLine(RunResult{0.35, 2600000, 1400000, 1234567, 1365433, 700000, 700000, 1998765,
                                                        54.12345, 1.2345678}))
            .trimmed();
    int lines = 0, lineHeight = 0;
    WhenModalIsUp look([&](QWidget* modal) {
        auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Returns false until the box's label exists and is visible, so the check is tried again.
        // The label's height divided by its line spacing counts the lines shown; one line means
        // the text did not wrap.
        if (!label || !modal->isVisible()) return false;
        lineHeight = label->fontMetrics().lineSpacing();
        lines = label->height() / lineHeight;
        static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        return true;
    });
    ShowMessageBox(m_View, line);
    QVERIFY(look.Done());
    QCOMPARE(lines, 1);
}

void ViewShellTest::oneActionPerCommandAndEditKeysDoNothing() {
    CMainFrame* frame = m_Program->Frame();
    QMenu* file = nullptr;
    for (QMenu* menu : frame->GetMenuBar()->findChildren<QMenu*>()) {
        if (menu->title() == QStringLiteral("ファイル(&F)")) file = menu;
    }
    QVERIFY(file);
    QAction* menuNew = file->actions().value(0);
    // The File menu's first item is the same action object the frame holds for ID_FILE_NEW, with
    // its shortcut, status tip and tool tip.
    QCOMPARE(menuNew, frame->Actions().Find(ID_FILE_NEW));
    QCOMPARE(menuNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(menuNew->statusTip(), QStringLiteral("新規にファイルを作成"));
    QCOMPARE(menuNew->toolTip(), QStringLiteral("新規ファイル"));

    // The edit commands, their keys, F6 and Shift+F6: disabled, and the keys change nothing.
    frame->Actions().UpdateStates();
    for (const int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
        QVERIFY2(!frame->Actions().Find(id)->isEnabled(), qPrintable(QString::number(id)));
    }
    const QString title = frame->windowTitle();
    // Each edit key, F6 and Shift+F6 must leave the title and the request flag alone, and the
    // focus must stay in the view.
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_C,
                                       Qt::CTRL | Qt::Key_V, Qt::ALT | Qt::Key_Backspace, Qt::SHIFT | Qt::Key_Delete,
                                       Qt::CTRL | Qt::Key_Insert, Qt::SHIFT | Qt::Key_Insert,
                                       QKeyCombination(Qt::Key_F6), Qt::SHIFT | Qt::Key_F6}) {
        QTest::keyClick(m_View, keys.key(), keys.keyboardModifiers());
    }
    QCOMPARE(frame->windowTitle(), title);
    QCOMPARE(m_View->m_bRunRequested, 0);
    QVERIFY(m_View->hasFocus());
}

namespace {

// Runs act on the active modal dialog (not a message box) once it is up.
void WhenDialogIsUp(std::function<void(QDialog*)> act) {
    // The timer is created on the heap and deletes itself after acting on the first visible modal
    // dialog. Message boxes are passed over, so a box shown first is not mistaken for the dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog) || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

}  // namespace

void ViewShellTest::printCommandAsksPrinterFirst() {
    QString seen;
    WhenDialogIsUp([&](QDialog* dialog) {
        seen = dialog->metaObject()->className();
        // Rejecting the print dialog must still let the command report success, and no run is
        // requested.
        dialog->reject();
    });
    QVERIFY(m_Program->Frame()->Router().Execute(ID_FILE_PRINT));
    QCOMPARE(seen, QStringLiteral("QPrintDialog"));
    QCOMPARE(m_View->m_bRunRequested, 0);
}

void ViewShellTest::settingsOkTakesValuesAndRequestsRun() {
    // The edit named "1004" is set to 9 and becomes m_Dy; the check box becomes m_bDisplayImage;
    // Return accepts the dialog. Nx goes through the dialog unchanged.
    m_View->m_Nx = 120;  // shown in the dialog and taken back unchanged
    WhenDialogIsUp([](QDialog* dialog) {
        auto* dy = dialog->findChild<QLineEdit*>(QStringLiteral("1004"));
        if (dy) dy->setText(QStringLiteral("9"));
        auto* picture = dialog->findChild<QCheckBox*>();
        if (picture) picture->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    MessageBoxAnswerer answerer;

    QVERIFY(m_Program->Frame()->Router().Execute(ID_PARAMETER_SETTING));
    QCOMPARE(m_View->m_bRunRequested, 1);
    QCOMPARE(m_View->m_Nx, 120);
    QCOMPARE(m_View->m_Dy, 9);
    QCOMPARE(m_View->m_bDisplayImage, 1);

    QVERIFY(WaitUntilIdle(m_View));
    QCOMPARE(answerer.Seen().size(), size_t(2));  // picture mode: the result, then saved
    QCOMPARE(ReadLines(m_Program->DataFilePath()).value(0),
             QStringLiteral("Lattice  120 x 100   Domain  5 x 9   Xcrit= 0.35"));
}

void ViewShellTest::settingsCancelRequestsNothing() {
    const SimulationParameters before = m_View->GetParameters();
    WhenDialogIsUp([](QDialog* dialog) {
        // The edit named "1000" is changed to 50 before Escape, so the unchanged parameters show
        // that a cancelled dialog keeps none of its edits.
        if (auto* nx = dialog->findChild<QLineEdit*>(QStringLiteral("1000"))) nx->setText(QStringLiteral("50"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });

    QVERIFY(m_Program->Frame()->Router().Execute(ID_PARAMETER_SETTING));
    QCOMPARE(m_View->m_bRunRequested, 0);
    QVERIFY(m_View->GetParameters() == before);
}

QTEST_MAIN(ViewShellTest)
#include "ViewShellTest.moc"
