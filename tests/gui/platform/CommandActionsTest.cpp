// The one action per command: shared by the menu bar, a context menu and the accelerator
// keys; label, prompt, tooltip and keys from the resources; state from the router, refreshed
// when a menu shows, after a command, on a focus change and when the loop goes idle; radio
// items with a radio mark.
#include "platform/CmdTarget.h"
#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "platform/ResourceLookup.h"

#include <QAction>
#include <QActionGroup>
#include <QEventLoop>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNew = 10;
constexpr int kDeep = 11;
constexpr int kGrayed = 12;
constexpr int kUndo = 13;  // keys only, no menu item
constexpr int kStyleA = 20;
constexpr int kStyleB = 21;
constexpr int kChecked = 22;

const std::vector<MenuResource> kMenus{
    {1,
     {MenuPopup("File(&F)",
                {MenuCommand(kNew, "New(&N)\tCtrl+N"), MenuSeparator(),
                 MenuPopup("Look", {MenuCommand(kStyleA, "A"), MenuCommand(kStyleB, "B"), MenuCommand(kChecked, "C")}),
                 MenuCommand(kGrayed, "Recent", true)})}},
    {2, {MenuPopup("Context", {MenuCommand(kNew, "context text is not used"), MenuCommand(kDeep, "Deep")})}},
};
const std::vector<StringResource> kStrings{
    {kNew, "Make a new file\nNew file"},
    {kUndo, "Undo the last action\nUndo"},
    {kGrayed, "Open this file"},
};
const std::vector<AcceleratorResource> kAccelerators{
    {1,
     {{Qt::CTRL | Qt::Key_N, kNew}, {Qt::CTRL | Qt::Key_Z, kUndo}, {Qt::ALT | Qt::Key_Backspace, kUndo}}},
};

// A target whose answers the test changes between refreshes.
class Target : public CCmdTarget {
public:
    Target() {
        OnCommand(kNew, [this] {
            ++newRuns;
            newEnabled = false;  // a command that changes its own state
        });
        OnCommand(kUndo, [this] { ++undoRuns; });
        OnUpdateCommand(kNew, [this](CCmdUI& ui) { ui.Enable(newEnabled); });
        OnUpdateCommand(kUndo, [this](CCmdUI& ui) { ui.Enable(undoEnabled); });
        OnUpdateCommandRange(kStyleA, kStyleB, [this](CCmdUI& ui) { ui.SetRadio(ui.m_nID == style); });
        OnUpdateCommand(kChecked, [](CCmdUI& ui) { ui.SetCheck(true); });
    }
    bool newEnabled = true;
    bool undoEnabled = false;
    int style = kStyleA;
    int newRuns = 0;
    int undoRuns = 0;
};

// Exposes how a menu would draw an item's mark.
class InspectedMenu : public QMenu {
    Q_OBJECT

public:
    QStyleOptionMenuItem::CheckType CheckTypeOf(QAction* action) {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.checkType;
    }
};

// Runs a real event loop for a while, so that it waits for events (QTest::qWait only polls).
void RunLoopBriefly() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

QMenu* MenuNamed(QMenuBar* bar, const QString& title) {
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        if (menu->title() == title) return menu;
    }
    return nullptr;
}

}  // namespace

class CommandActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneActionPerCommandEverywhere();
    void textsAndKeysFromResources();
    void statesFollowRouterOnEveryRefresh_data();
    void statesFollowRouterOnEveryRefresh();
    void radioItemsShowRadioMark();
    void keysRunOnlyEnabledCommands();

private:
    std::unique_ptr<QMainWindow> m_Window;
    QPushButton* m_Edit = nullptr;
    std::unique_ptr<Target> m_Target;
    CommandRouter m_Router;
    CommandActions* m_Actions = nullptr;
};

void CommandActionsTest::initTestCase() {
    SetProgramResources({.menus = kMenus, .strings = kStrings, .accelerators = kAccelerators, .toolbars = {}, .bitmaps = {}, .icons = {}});
}

void CommandActionsTest::init() {
    m_Target = std::make_unique<Target>();
    m_Router.SetTargets({m_Target.get()});
    m_Window = std::make_unique<QMainWindow>();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    m_Edit = new QPushButton;
    layout->addWidget(m_Edit);
    layout->addWidget(new QPushButton);
    m_Window->setCentralWidget(central);
    m_Actions = new CommandActions(m_Router, m_Window.get());
    m_Actions->FillMenuBar(m_Window->menuBar(), kMenus[0]);
    QVERIFY(m_Actions->LoadAccelerators(1));
    QVERIFY(!m_Actions->LoadAccelerators(99));
}

void CommandActionsTest::cleanup() { m_Window.reset(); }

void CommandActionsTest::oneActionPerCommandEverywhere() {
    QMenu* file = MenuNamed(m_Window->menuBar(), QStringLiteral("File(&F)"));
    QVERIFY(file);
    QCOMPARE(m_Actions->Actions().size(), 6);  // New, the three marks, Recent, and Undo for its keys
    QCOMPARE(m_Actions->Find(kDeep), nullptr);
    std::unique_ptr<QMenu> context(m_Actions->CreatePopupMenu(kMenus[1].items[0], nullptr));
    QVERIFY(m_Actions->Find(kDeep));  // made when a menu first needed it

    QAction* menuNew = file->actions().value(0);
    QCOMPARE(menuNew, m_Actions->Find(kNew));
    QCOMPARE(context->actions().value(0), menuNew);
    QCOMPARE(m_Actions->Action(kNew), menuNew);
    // The keys live on the same action, held by the window.
    QCOMPARE(menuNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QVERIFY(m_Window->actions().contains(menuNew));
    // A command that only a key carries still has exactly one action.
    QCOMPARE(m_Actions->Find(kUndo)->shortcuts(),
             QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    QCOMPARE(m_Actions->Actions().size(), 7);
}

void CommandActionsTest::textsAndKeysFromResources() {
    QAction* newAction = m_Actions->Action(kNew);
    // The first menu's text; the keys beside it are the action's own.
    QCOMPARE(newAction->text(), QStringLiteral("New(&N)"));
    QCOMPARE(newAction->statusTip(), QStringLiteral("Make a new file"));
    QCOMPARE(newAction->toolTip(), QStringLiteral("New file"));

    QAction* undo = m_Actions->Action(kUndo);
    QCOMPARE(undo->text(), QStringLiteral("Undo"));  // no menu item: the tooltip names it
    QCOMPARE(undo->statusTip(), QStringLiteral("Undo the last action"));

    QAction* styleA = m_Actions->Action(kStyleA);  // no string: empty prompt
    QCOMPARE(styleA->statusTip(), QString());

    QAction* grayed = m_Actions->Action(kGrayed);  // grayed in the resource until refreshed
    QVERIFY(!grayed->isEnabled());
    QCOMPARE(grayed->statusTip(), QStringLiteral("Open this file"));
}

void CommandActionsTest::statesFollowRouterOnEveryRefresh_data() {
    QTest::addColumn<QString>("trigger");
    QTest::newRow("menu shown") << "menu";
    QTest::newRow("after a command") << "command";
    QTest::newRow("focus moved") << "focus";
    QTest::newRow("idle") << "idle";
}

void CommandActionsTest::statesFollowRouterOnEveryRefresh() {
    QFETCH(QString, trigger);
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_Window.get()));
    m_Edit->setFocus();
    m_Actions->UpdateStates();
    QAction* undo = m_Actions->Find(kUndo);
    QVERIFY(!undo->isEnabled());
    QVERIFY(m_Actions->Find(kNew)->isEnabled());

    m_Target->undoEnabled = true;
    m_Target->style = kStyleB;
    if (trigger == "menu") {
        QMenu* file = MenuNamed(m_Window->menuBar(), QStringLiteral("File(&F)"));
        emit file->aboutToShow();
    } else if (trigger == "command") {
        m_Actions->Find(kNew)->trigger();
        QCOMPARE(m_Target->newRuns, 1);
        QVERIFY(!m_Actions->Find(kNew)->isEnabled());  // its own handler disabled it
    } else if (trigger == "focus") {
        m_Window->centralWidget()->findChildren<QPushButton*>().at(1)->setFocus();
    } else {
        RunLoopBriefly();
    }
    QVERIFY(undo->isEnabled());
    QVERIFY(m_Actions->Find(kStyleB)->isChecked());
    QVERIFY(!m_Actions->Find(kStyleA)->isChecked());
}

void CommandActionsTest::radioItemsShowRadioMark() {
    m_Actions->UpdateStates();
    QAction* a = m_Actions->Find(kStyleA);
    QAction* b = m_Actions->Find(kStyleB);
    QAction* checked = m_Actions->Find(kChecked);
    QVERIFY(a->isChecked() && !b->isChecked() && checked->isChecked());
    QCOMPARE(a->actionGroup(), m_Actions->RadioGroup());
    QVERIFY(m_Actions->RadioGroup()->isExclusive());
    QCOMPARE(checked->actionGroup(), nullptr);

    InspectedMenu menu;
    menu.addActions({a, b, checked});
    QCOMPARE(menu.CheckTypeOf(a), QStyleOptionMenuItem::Exclusive);
    QCOMPARE(menu.CheckTypeOf(b), QStyleOptionMenuItem::Exclusive);
    QCOMPARE(menu.CheckTypeOf(checked), QStyleOptionMenuItem::NonExclusive);

    // A style that no item carries: no mark at all.
    m_Target->style = 999;
    m_Actions->UpdateStates();
    QVERIFY(!a->isChecked() && !b->isChecked());
    // Choosing the marked item again does not take its mark away.
    m_Target->style = kStyleA;
    m_Actions->UpdateStates();
    a->trigger();
    QVERIFY(a->isChecked());
}

void CommandActionsTest::keysRunOnlyEnabledCommands() {
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_Window.get()));
    m_Edit->setFocus();

    QTest::keyClick(m_Edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_Edit, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(m_Target->undoRuns, 0);

    m_Target->undoEnabled = true;
    RunLoopBriefly();  // idle refresh
    QTest::keyClick(m_Edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_Edit, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(m_Target->undoRuns, 2);

    // A stale enabled state never runs a command that its handler now refuses.
    m_Target->undoEnabled = false;
    m_Actions->Find(kUndo)->trigger();
    QCOMPARE(m_Target->undoRuns, 2);
}

QTEST_MAIN(CommandActionsTest)
#include "CommandActionsTest.moc"
