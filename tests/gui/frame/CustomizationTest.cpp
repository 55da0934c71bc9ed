// Customization: the dialog's pages, toolbars of the user's own up to the limit, buttons moved
// and removed, shortcuts changed, all of it kept between runs; a stored workspace that cannot
// be read, and one of absurd size.
#include "app/CMainFrame.h"
#include "platform/CommandRouter.h"
#include "tests/gui/frame/FrameTestSupport.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"
#include "platform/bars/ToolBarsCustomizeDialog.h"
#include "platform/bars/Workspace.h"
#include "tests/gui/view/ViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCheckBox>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Per the checks below, the n-th user toolbar gets this id plus n - 1, and a deleted bar's id is
// the next one reused.
constexpr int kFirstUserToolbar = 59432;
const QKeySequence kCtrlN(QStringLiteral("Ctrl+N"));
const QKeySequence kCtrlShiftP(QStringLiteral("Ctrl+Shift+P"));

// The customize command is run through the router, and the dialog is then found among the frame's
// children. A second call finds the same dialog.
CMFCToolBarsCustomizeDialog* OpenDialog(CMainFrame* frame) {
    frame->Router().Execute(ID_VIEW_CUSTOMIZE);
    return frame->findChild<CMFCToolBarsCustomizeDialog*>();
}

std::vector<CMFCToolBar*> UserToolbars(CMainFrame* frame) {
    std::vector<CMFCToolBar*> bars;
    // Indexes 0 to 9 are probed, and bars that are missing are skipped.
    for (int index = 0; index < 10; ++index) {
        if (CMFCToolBar* bar = frame->GetUserToolBarByIndex(index)) bars.push_back(bar);
    }
    return bars;
}

// Delivers a drop as Qt does: the widget that accepts the entering drag gets the drop.
bool SendDrop(QWidget* target, QPointF point, Qt::DropAction action, const QMimeData* data) {
    QDragEnterEvent enter(point.toPoint(), action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in Qt, a drop is sent only after an accepted enter; a refused enter returns false at
    // once.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(point, action, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Drops button data at the end of bar, as a drag from the dialog or another bar does.
void DropAtEnd(CMFCToolBar* bar, int command, int sourceBar, int sourceIndex) {
    // The data comes from the toolbar's own encoder. In the calls below, source bar 0 with index
    // -1 stands for a command from the dialog's list, and a bar id with an index stands for that
    // bar's button.
    std::unique_ptr<QMimeData> data(CMFCToolBar::CreateButtonMimeData(command, sourceBar, sourceIndex));
    // A point far past every button lands at the end of the bar.
    QVERIFY(bar->DropButton(data.get(), QPoint(10000, 10000)));
}

}  // namespace

class CustomizationTest : public QObject {
    Q_OBJECT

private slots:
    // Each test builds its own session, and cleanup ends it.
    void init() { m_Session = std::make_unique<FrameSession>(); }
    void cleanup() { m_Session.reset(); }

    void dialogPages();
    void dialogIsModelessAndDeletesItself();
    void userToolbarsUpToLimitSurviveRestart();
    void newToolbarAsksForName();
    void buttonsMoveWithinAndBetweenBars();
    void dropsOnBarsAndOnCommandList();
    void quickCustomization();
    void shortcutBelongsToOneCommand();
    void menusShowTheKeysCommandsHaveNow();
    void unreadableWorkspaceGivesDefaults_data();
    void unreadableWorkspaceGivesDefaults();
    void oversizedWorkspaceHoldsEachCommandOnce();

private:
    std::unique_ptr<FrameSession> m_Session;
};

void CustomizationTest::dialogPages() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    QVERIFY(dialog);
    QStringList pages;
    for (int i = 0; i < dialog->Pages()->count(); ++i) pages << dialog->Pages()->tabText(i);
    QCOMPARE(pages, (QStringList{"コマンド", "ツール バー", "キーボード", "メニュー", "オプション"}));

    QStringList categories;
    for (const auto& category : dialog->GetCategories()) categories << category.name;
    QCOMPARE(categories, (QStringList{"ファイル", "編集", "表示", "設定", "ヘルプ", "すべてのコマンド"}));
    // Index 3 is the 設定 category, which holds only the parameter setting command.
    const auto& settings = dialog->GetCategories()[3].commands;
    QCOMPARE(settings, std::vector<int>{ID_PARAMETER_SETTING});

    auto* menus = dialog->findChild<QComboBox*>(QStringLiteral("contextMenus"));
    QStringList names;
    for (int i = 0; i < menus->count(); ++i) names << menus->itemText(i);
    // The names are sorted so the order of the combo box is not part of the check.
    names.sort();
    QCOMPARE(names, (QStringList{"エクスプローラー", "編集"}));

    auto* labels = dialog->findChild<QCheckBox*>(QStringLiteral("textLabels"));
    QVERIFY(labels);
    labels->setChecked(true);
    // Ticking text labels restyles the standard toolbar at once, not on closing the dialog.
    QCOMPARE(frame->m_toolBar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("menuAnimations")));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));

    // Text labels are part of the workspace.
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    QCOMPARE(m_Session->Frame()->m_toolBar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

void CustomizationTest::dialogIsModelessAndDeletesItself() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // Another dialog of the frame's is not taken for an open customization dialog.
    auto* other = new QDialog(frame);
    other->show();
    QPointer<CMFCToolBarsCustomizeDialog> dialog = OpenDialog(frame);
    QVERIFY(dialog);
    QVERIFY(dialog.data() != other);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(CMFCToolBar::IsCustomizeMode());
    // Opening again gives the same instance, and the frame keeps exactly one.
    QCOMPARE(OpenDialog(frame), dialog.data());  // asked again: the same one
    QCOMPARE(frame->findChildren<CMFCToolBarsCustomizeDialog*>().size(), 1);
    dialog->close();
    // The pointer becomes null only once the dialog is deleted during the event loop, so QTRY
    // waits for it. Customize mode ends with it.
    QTRY_VERIFY(!dialog);
    QVERIFY(!CMFCToolBar::IsCustomizeMode());
}

void CustomizationTest::userToolbarsUpToLimitSurviveRestart() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    for (int n = 1; n <= 10; ++n) {
        CMFCToolBar* bar = dialog->CreateUserToolbar(QStringLiteral("バー %1").arg(n));
        QVERIFY(bar);
        QCOMPARE(bar->GetDlgCtrlID(), kFirstUserToolbar + n - 1);
        QVERIFY(bar->HasCustomizeButton());
        QCOMPARE(bar->GetCustomizeButton()->menu()->actions().size() >= 1, true);
    }
    {
        MessageBoxAnswerer answerer;
        // The eleventh bar is refused with one box whose text names the limit of 10. The
        // answerer's scope ends before the checks go on.
        QCOMPARE(dialog->CreateUserToolbar(QStringLiteral("11")), nullptr);
        QCOMPARE(answerer.Seen().size(), size_t(1));
        QVERIFY(answerer.Seen().front().text.contains(QStringLiteral("10")));
    }
    QCOMPARE(UserToolbars(frame).size(), size_t(10));

    std::vector<CMFCToolBar*> bars = UserToolbars(frame);
    DropAtEnd(bars[0], ID_PARAMETER_SETTING, 0, -1);                  // from the Commands page
    // Taking index 4 from the standard toolbar is a move: after the restart the standard bar lacks
    // its fifth default button.
    DropAtEnd(bars[0], ID_EDIT_CUT, AFX_IDW_TOOLBAR, 4);              // from the standard toolbar
    QVERIFY(dialog->RenameUserToolbar(bars[1], QStringLiteral("計算")));
    QVERIFY(dialog->DeleteUserToolbar(bars[2]));
    QVERIFY(!dialog->DeleteUserToolbar(&frame->m_toolBar));           // only the user's own
    QVERIFY(dialog->AssignShortcut(ID_PARAMETER_SETTING, kCtrlShiftP));
    frame->addToolBar(Qt::RightToolBarArea, bars[0]);
    // Pending events are delivered, so the move to the right-hand area has happened before Stop.
    QApplication::processEvents();
    m_Session->Stop();

    QVERIFY(m_Session->Start());
    frame = m_Session->Frame();
    bars = UserToolbars(frame);
    // Nine bars remain, and the indexes shift. bars[2] is now the fourth bar created, so its id is
    // the first id plus 3.
    QCOMPARE(bars.size(), size_t(9));
    QCOMPARE(bars[0]->windowTitle(), QStringLiteral("バー 1"));
    QCOMPARE(bars[0]->GetButtons(), (std::vector<int>{ID_PARAMETER_SETTING, ID_EDIT_CUT}));
    QCOMPARE(frame->toolBarArea(bars[0]), Qt::RightToolBarArea);
    QCOMPARE(bars[1]->windowTitle(), QStringLiteral("計算"));
    QCOMPARE(bars[2]->GetDlgCtrlID(), kFirstUserToolbar + 3);  // the deleted one's id stays free
    for (CMFCToolBar* bar : bars) {
        QVERIFY(bar->HasCustomizeButton());
        QCOMPARE(bar->GetCustomizeButton()->menu()->actions().back()->text(), QStringLiteral("カスタマイズ..."));
    }
    std::vector<int> standard = kStandardButtons;
    standard.erase(standard.begin() + 4);
    QCOMPARE(frame->m_toolBar.GetButtons(), standard);
    QCOMPARE(frame->GetCommandAction(ID_PARAMETER_SETTING)->shortcuts(), QList<QKeySequence>{kCtrlShiftP});

    // The freed id is the next one taken.
    CMFCToolBarsCustomizeDialog* again = OpenDialog(frame);
    CMFCToolBar* next = again->CreateUserToolbar(QStringLiteral("次"));
    QVERIFY(next);
    // The freed id, the first id plus 2, is taken before the unused first id plus 10.
    QCOMPARE(next->GetDlgCtrlID(), kFirstUserToolbar + 2);
}

void CustomizationTest::newToolbarAsksForName() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    // Clicks 新規作成 and answers the name question with name (an empty one: the proposal as it
    // stands); the proposal is kept.
    QString proposed;
    const auto clickNew = [&](const QString& name) {
        proposed.clear();
        // The zero-time timer fires inside the input dialog's exec that the click starts. The
        // proposal is read before any change, and an empty name leaves it as it is.
        QTimer::singleShot(0, [&proposed, name] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!input) return;
            proposed = input->textValue();
            if (!name.isEmpty()) input->setTextValue(name);
            input->accept();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("newToolbar"))->click();
    };

    clickNew(QStringLiteral("  測定  "));
    QCOMPARE(proposed, QStringLiteral("ユーザー定義 1"));
    std::vector<CMFCToolBar*> bars = UserToolbars(frame);
    QCOMPARE(bars.size(), size_t(1));
    // The surrounding spaces of the typed name are dropped from the title.
    QCOMPARE(bars[0]->windowTitle(), QStringLiteral("測定"));
    QVERIFY(bars[0]->isVisible());
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("toolbarList"));
    QCOMPARE(list->currentItem()->text(), QStringLiteral("測定"));
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("deleteToolbar"))->isEnabled());

    // Each proposal is the first number that no bar's title has, up to the limit of ten bars.
    for (int n = 1; n <= 9; ++n) {
        clickNew(QString());
        QCOMPARE(proposed, QStringLiteral("ユーザー定義 %1").arg(n));
    }
    bars = UserToolbars(frame);
    QCOMPARE(bars.size(), size_t(10));
    QCOMPARE(bars[9]->windowTitle(), QStringLiteral("ユーザー定義 9"));
    QVERIFY(dialog->DeleteUserToolbar(bars[4]));
    clickNew(QString());
    QCOMPARE(proposed, QStringLiteral("ユーザー定義 4"));
    QCOMPARE(UserToolbars(frame).size(), size_t(10));
    {
        MessageBoxAnswerer answerer;
        clickNew(QString());
        QCOMPARE(proposed, QStringLiteral("ユーザー定義 10"));
        QCOMPARE(answerer.Seen().size(), size_t(1));
    }
    QCOMPARE(UserToolbars(frame).size(), size_t(10));
}

void CustomizationTest::buttonsMoveWithinAndBetweenBars() {
    QVERIFY(m_Session->Start());
    CMFCToolBar& bar = m_Session->Frame()->m_toolBar;
    // Onto the first button's left half: the button moves to the front.
    std::unique_ptr<QMimeData> data(CMFCToolBar::CreateButtonMimeData(ID_APP_ABOUT, AFX_IDW_TOOLBAR, 9));
    // The source is index 9 of the same bar, so this is a move. A drop on the first button's left
    // half puts the button in front, and the count is unchanged.
    const QRect first = bar.ButtonWidget(0)->geometry();
    QVERIFY(bar.DropButton(data.get(), first.topLeft() + QPoint(1, 1)));
    QCOMPARE(bar.GetButtons().front(), ID_APP_ABOUT);
    QCOMPARE(bar.GetButtons().size(), kStandardButtons.size());
    // A command already on the bar is not doubled.
    DropAtEnd(&bar, ID_FILE_NEW, 0, -1);
    QCOMPARE(std::count(bar.GetButtons().begin(), bar.GetButtons().end(), ID_FILE_NEW), 1);
    QCOMPARE(bar.GetButtons().back(), ID_FILE_NEW);
    // A reset restores the default buttons and clears the changed flag.
    bar.ResetToDefault();
    QCOMPARE(bar.GetButtons(), kStandardButtons);
    QVERIFY(!bar.IsChanged());
}

void CustomizationTest::dropsOnBarsAndOnCommandList() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    CMFCToolBar& bar = frame->m_toolBar;

    // A command from the dialog's list dropped on the bar, left of its first button.
    std::unique_ptr<QMimeData> fromList(CMFCToolBar::CreateButtonMimeData(ID_PARAMETER_SETTING, 0, -1));
    // Unlike DropButton, this goes through real drag events, and QTRY waits in case the bar
    // applies the drop later.
    QVERIFY(SendDrop(&bar, bar.ButtonWidget(0)->geometry().topLeft() + QPointF(1, 1), Qt::CopyAction, fromList.get()));
    QTRY_COMPARE(bar.GetButtons().front(), ID_PARAMETER_SETTING);

    // A button dropped on the list leaves its bar.
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("commandList"));
    std::unique_ptr<QMimeData> fromBar(CMFCToolBar::CreateButtonMimeData(ID_PARAMETER_SETTING, AFX_IDW_TOOLBAR, 0));
    // Drops on a list are delivered to its viewport. A move from the bar's index 0 takes the
    // button off the bar.
    QVERIFY(SendDrop(list->viewport(), QPointF(5, 5), Qt::MoveAction, fromBar.get()));
    QTRY_COMPARE(bar.GetButtons(), kStandardButtons);

    // Anything else is no button.
    QMimeData text;
    // Plain text carries no button data, so the bar refuses the enter even though the text is a
    // number.
    text.setText(QStringLiteral("57600"));
    QVERIFY(!SendDrop(&bar, QPointF(5, 5), Qt::CopyAction, &text));
    QCOMPARE(bar.GetButtons(), kStandardButtons);
}

void CustomizationTest::quickCustomization() {
    QVERIFY(m_Session->Start());
    CMFCToolBar& bar = m_Session->Frame()->m_toolBar;
    QMenu* menu = bar.GetCustomizeButton()->menu();
    // The list as the user opens it: each button of the bar in its place, with its state.
    const auto openList = [menu] {
        // Emitting aboutToShow fills the menu as opening it does. The first action's submenu lists
        // the bar's buttons.
        emit menu->aboutToShow();
        return menu->actions().front()->menu();
    };
    const QStringList order{"新規作成", "開く", "上書き保存", "切り取り", "コピー", "貼り付け", "印刷", "バージョン情報"};
    const auto labels = [](QMenu* list) {
        QStringList texts;
        for (QAction* item : list->actions()) {
            // Each label is cut at "(" and at the first space, so "新規作成(&N)" becomes "新規作成".
            if (!item->isSeparator()) texts << item->text().section(u'(', 0, 0).section(u' ', 0, 0);
        }
        return texts.mid(0, texts.size() - 1);  // the reset item last
    };
    const auto shownAs = [](QMenu* list, QAction* item) {
        list->popup(QPoint(0, 0));
        // A list that never becomes exposed yields a null image, and the comparison below then
        // fails.
        if (!QTest::qWaitForWindowExposed(list)) return QImage();
        const QImage image = list->grab(list->actionGeometry(item)).toImage();
        list->close();
        return image;
    };
    QMenu* buttons = openList();
    QCOMPARE(labels(buttons), order);
    QAction* cut = buttons->actions()[3];
    QVERIFY(cut->isChecked());
    const QImage shown = shownAs(buttons, cut);
    // Unticking takes Cut off the bar, and ticking it again puts it back in its old place, as the
    // full comparison shows.
    cut->setChecked(false);
    QCOMPARE(std::count(bar.GetButtons().begin(), bar.GetButtons().end(), ID_EDIT_CUT), 0);

    buttons = openList();
    QCOMPARE(labels(buttons), order);
    cut = buttons->actions()[3];
    QVERIFY(!cut->isChecked());
    QVERIFY2(shownAs(buttons, cut) != shown, "a hidden button looks like a shown one");
    cut->setChecked(true);
    QCOMPARE(bar.GetButtons(), kStandardButtons);

    // Alt+press takes the button for dragging; it is not pressed as a button.
    auto* print = qobject_cast<QToolButton*>(bar.ButtonWidget(8));
    QVERIFY(print && print->isEnabled());
    QTest::mousePress(print, Qt::LeftButton, Qt::AltModifier);
    // An Alt-press starts a drag, so the button does not go down; a plain press does.
    QVERIFY(!print->isDown());
    QTest::mouseRelease(print, Qt::LeftButton, Qt::AltModifier);
    QTest::mousePress(print, Qt::LeftButton);
    QVERIFY(print->isDown());
    // The button is raised without a release, so no click reaches the print command.
    print->setDown(false);  // no print dialog
}

void CustomizationTest::shortcutBelongsToOneCommand() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    QCOMPARE(dialog->CommandOfShortcut(kCtrlN), ID_FILE_NEW);
    // Ctrl+N moves to About, and New is left with no keys.
    QVERIFY(dialog->AssignShortcut(ID_APP_ABOUT, kCtrlN));
    QCOMPARE(dialog->CommandOfShortcut(kCtrlN), ID_APP_ABOUT);
    QVERIFY(frame->GetCommandAction(ID_FILE_NEW)->shortcuts().isEmpty());
    QVERIFY(dialog->RemoveShortcut(ID_EDIT_UNDO, QKeySequence(QStringLiteral("Alt+Backspace"))));
    // Removing only Alt+Backspace from Undo leaves Ctrl+Z.
    QCOMPARE(frame->GetCommandAction(ID_EDIT_UNDO)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    m_Session->Stop();

    QVERIFY(m_Session->Start());
    frame = m_Session->Frame();
    QCOMPARE(frame->GetCommandAction(ID_APP_ABOUT)->shortcuts(), QList<QKeySequence>{kCtrlN});
    QVERIFY(frame->GetCommandAction(ID_FILE_NEW)->shortcuts().isEmpty());
    dialog = OpenDialog(frame);
    // A reset restores the table's keys: Ctrl+N on New, none on About, and both of Undo's keys.
    dialog->ResetAllShortcuts();
    QCOMPARE(frame->GetCommandAction(ID_FILE_NEW)->shortcuts(), QList<QKeySequence>{kCtrlN});
    QVERIFY(frame->GetCommandAction(ID_APP_ABOUT)->shortcuts().isEmpty());
    QCOMPARE(frame->GetCommandAction(ID_EDIT_UNDO)->shortcuts().size(), 2);
}

void CustomizationTest::menusShowTheKeysCommandsHaveNow() {
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    // The frame is re-read on each call, so after the restart the lambda looks at the new frame
    // and not the stale one.
    auto shown = [&](int command) { return ShownMenuText(m_Session->Frame()->GetCommandAction(command)); };
    const QString newItem = QStringLiteral("新規作成(&N)");
    const QString settingsItem = QStringLiteral("パラメータ設定");
    QCOMPARE(shown(ID_FILE_NEW), newItem + QStringLiteral("\tCtrl+N"));
    QCOMPARE(shown(ID_PARAMETER_SETTING), settingsItem);
    QCOMPARE(shown(ID_EDIT_UNDO), QStringLiteral("元に戻す(&U)\tCtrl+Z"));  // the first of its keys

    // Ctrl+N given to the settings: the menus say so at once, and after a restart.
    QVERIFY(OpenDialog(frame)->AssignShortcut(ID_PARAMETER_SETTING, kCtrlN));
    QCOMPARE(shown(ID_FILE_NEW), newItem);
    QCOMPARE(shown(ID_PARAMETER_SETTING), settingsItem + QStringLiteral("\tCtrl+N"));
    m_Session->Stop();
    QVERIFY(m_Session->Start());
    QCOMPARE(shown(ID_FILE_NEW), newItem);
    QCOMPARE(shown(ID_PARAMETER_SETTING), settingsItem + QStringLiteral("\tCtrl+N"));

    // Reset: the table's keys again.
    OpenDialog(m_Session->Frame())->ResetAllShortcuts();
    QCOMPARE(shown(ID_FILE_NEW), newItem + QStringLiteral("\tCtrl+N"));
    QCOMPARE(shown(ID_PARAMETER_SETTING), settingsItem);
}

void CustomizationTest::unreadableWorkspaceGivesDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // Rows with 0 expect the whole stored workspace to be dropped. Rows with 1 keep the good user
    // bar and lose only the layout.
    QTest::addColumn<int>("userToolbars");  // restored besides the valid one stored first
    QTest::newRow("layout of the wrong type") << "Workspace/Layout" << QVariant("layout") << 0;
    QTest::newRow("truncated layout") << "Workspace/Layout" << QVariant(QByteArray("\x00\x00\x00\xff\x00", 5)) << 1;
    // The layout a first start writes (the results pane docked on the right), its dock area
    // changed to 5: Qt would write beyond its four areas.
    QTest::newRow("layout naming a fifth dock area")
        << "Workspace/Layout"
        << QVariant(QByteArray("\0\0\0\xff\0\0\0\0\xfd\0\0\0\x1\0\0\0\x5\0\0\0\0\0\0\0\0\xfc\x2\0\0\0\x1\xfb\0\0\0\n\0"
                               "5\0" "9\0" "4\0" "2\0" "4\0\0\0\0\0\xff\xff\xff\xff\0\0\0\xef\0\xff\xff\xff\0\0\x2\x80\0\0\x2.\0\0"
                               "\0\x4\0\0\0\x4\0\0\0\x8\0\0\0\x8",
                               87))
        << 1;
    // 59442 is the first id plus 10, one past the ten ids 59432 to 59441.
    QTest::newRow("id outside the range") << "Workspace/UserToolbars/59442/Title" << QVariant("x") << 0;
    QTest::newRow("not an id") << "Workspace/UserToolbars/abc/Title" << QVariant("x") << 0;
    // Each remaining row spoils one value, and each expects the whole workspace to be dropped: the
    // checks look at buttons and keys that the good workspace had changed.
    QTest::newRow("buttons not numbers") << "Workspace/UserToolbars/59432/Buttons" << QVariant("57600,zwei") << 0;
    QTest::newRow("empty title") << "Workspace/UserToolbars/59432/Title" << QVariant("  ") << 0;
    QTest::newRow("negative button") << "Workspace/Bars/59392" << QVariant("-5") << 0;
    QTest::newRow("key that is no key") << "Workspace/Keyboard/57600" << QVariant("Ctrl+Fnord") << 0;
    QTest::newRow("option not a switch") << "Workspace/Options/TextLabels" << QVariant("maybe") << 0;
}

void CustomizationTest::unreadableWorkspaceGivesDefaults() {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(int, userToolbars);
    // A good workspace first: a user toolbar, the standard toolbar hidden, New without keys.
    QVERIFY(m_Session->Start());
    CMainFrame* frame = m_Session->Frame();
    CMFCToolBarsCustomizeDialog* dialog = OpenDialog(frame);
    // The good workspace differs from the defaults in every checked way. It has one user bar
    // holding New, New without Ctrl+N, and the standard bar hidden and missing its first button.
    DropAtEnd(dialog->CreateUserToolbar(QStringLiteral("良い")), ID_FILE_NEW, 0, -1);
    QVERIFY(dialog->RemoveShortcut(ID_FILE_NEW, kCtrlN));
    frame->m_toolBar.hide();
    frame->m_toolBar.RemoveButton(0);
    m_Session->Stop();

    // After Stop has stored the good workspace, one key is overwritten with the bad value.
    FrameSession::Settings().setValue(key, value);
    QVERIFY(m_Session->Start());
    frame = m_Session->Frame();
    // The menu bar is visible again in every row.
    QVERIFY(frame->m_menuBar.isVisible());
    QCOMPARE(UserToolbars(frame).size(), size_t(userToolbars));
    if (userToolbars == 0) {
        QVERIFY(frame->m_toolBar.isVisible());
        QCOMPARE(frame->m_toolBar.GetButtons(), kStandardButtons);
        QCOMPARE(frame->GetCommandAction(ID_FILE_NEW)->shortcuts(), QList<QKeySequence>{kCtrlN});
    } else {
        // Only the layout was lost: the bars are where a first start puts them.
        QVERIFY(frame->m_toolBar.isVisible());
        QCOMPARE(frame->toolBarArea(&frame->m_toolBar), Qt::TopToolBarArea);
    }
}

void CustomizationTest::oversizedWorkspaceHoldsEachCommandOnce() {
    // Ten user toolbars and the standard one of 10,000 entries each, as a settings file of some
    // 700 KB holds them: the same commands over and over, separators, a number that is no command.
    const std::vector<int> cycle{ID_FILE_NEW, 0, ID_EDIT_CUT, 0, 0, 40000, ID_APP_ABOUT, ID_FILE_NEW};
    QStringList entries;
    // The cycle has 8 entries, so 10,000 entries repeat it 1,250 times.
    for (int i = 0; i < 10000; ++i) entries << QString::number(cycle[static_cast<size_t>(i) % cycle.size()]);
    const QString buttons = entries.join(u',');
    {
        // The scoped QSettings is written when it is destroyed at the closing brace, before Start
        // reads it.
        QSettings settings = FrameSession::Settings();
        for (int n = 0; n < 10; ++n) {
            const QString group = QStringLiteral("Workspace/UserToolbars/%1/").arg(kFirstUserToolbar + n);
            settings.setValue(group + QStringLiteral("Title"), QStringLiteral("バー %1").arg(n + 1));
            settings.setValue(group + QStringLiteral("Buttons"), buttons);
        }
        settings.setValue(QStringLiteral("Workspace/Bars/%1").arg(AFX_IDW_TOOLBAR), buttons);
    }
    QVERIFY(m_Session->Start());
    // Each command once, where it first stood; separators up to the bound.
    std::vector<int> expected{ID_FILE_NEW, 0, ID_EDIT_CUT, 0, 0, ID_APP_ABOUT};
    expected.resize(expected.size() + kMaxStoredSeparators - 3, 0);
    const std::vector<CMFCToolBar*> bars = UserToolbars(m_Session->Frame());
    QCOMPARE(bars.size(), size_t(10));
    // All ten user bars and the standard one must come out the same.
    for (CMFCToolBar* bar : bars) QCOMPARE(bar->GetButtons(), expected);
    QCOMPARE(m_Session->Frame()->m_toolBar.GetButtons(), expected);
}

QTEST_MAIN(CustomizationTest)
#include "CustomizationTest.moc"
