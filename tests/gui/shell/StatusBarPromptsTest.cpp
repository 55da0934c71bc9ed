// Prompts in a plain status bar: a highlighted menu item shows its command's prompt (empty
// for a command without one), a bar button shows its prompt while pointed at and the tooltip
// part as its tooltip, and the idle text comes back when nothing is highlighted.
#include "platform/CmdTarget.h"
#include "platform/CommandActions.h"
#include "platform/CommandRouter.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/StatusBarPrompts.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QString kReady = QStringLiteral("レディ");

// The mouse moved once, onto point inside the widget, as the window system reports it: the
// prompt must be there from the first movement over an item.
void HoverOver(QWidget* widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Serves a few commands, so that their items are enabled; the rest stay disabled.
class EnabledCommands : public CCmdTarget {
public:
    EnabledCommands() {
        for (const int id : {ID_FILE_NEW, ID_APP_ABOUT, ID_PARAMETER_SETTING, ID_VIEW_APPLOOK_VS_2008}) {
            OnCommand(id, [] {});
        }
    }
};

}  // namespace

class StatusBarPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetProgramResources(ProgramResources()); }
    void init();
    void cleanup() { m_Window.reset(); }

    void menuItemsShowTheirPrompt_data();
    void menuItemsShowTheirPrompt();
    void barButtonsShowPromptAndTooltip();

private:
    std::unique_ptr<QWidget> m_Window;
    QStatusBar* m_Bar = nullptr;
    QToolBar* m_ToolBar = nullptr;
    EnabledCommands m_Commands;
    CommandRouter m_Router;
    CommandActions* m_Actions = nullptr;
};

void StatusBarPromptsTest::init() {
    m_Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_Window.get());
    m_ToolBar = new QToolBar;
    m_Bar = new QStatusBar;
    layout->addWidget(m_ToolBar);
    layout->addStretch();
    layout->addWidget(m_Bar);
    m_Router.SetTargets({&m_Commands});
    m_Actions = new CommandActions(m_Router, m_Window.get());
    for (const int id : FindToolbarResource(IDR_MAINFRAME_256)->buttons) {
        if (id) m_ToolBar->addAction(m_Actions->Action(id));
    }
    new StatusBarPrompts(m_Window.get(), m_Bar, LoadResourceString(AFX_IDS_IDLEMESSAGE));
    m_Window->resize(500, 300);
    m_Window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_Window.get()));
}

void StatusBarPromptsTest::menuItemsShowTheirPrompt_data() {
    QTest::addColumn<int>("menuId");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("new") << int(IDR_MAINFRAME) << int(ID_FILE_NEW) << QStringLiteral("新規にファイルを作成");
    QTest::newRow("about") << int(IDR_MAINFRAME) << int(ID_APP_ABOUT)
                           << QStringLiteral("プログラム情報、バージョン、著作権を表示します。");
    QTest::newRow("parameter setting: no string") << int(IDR_MAINFRAME) << int(ID_PARAMETER_SETTING) << QString();
    QTest::newRow("a style: no string") << int(IDR_MAINFRAME) << int(ID_VIEW_APPLOOK_VS_2008) << QString();
    QTest::newRow("undo, disabled") << int(IDR_MAINFRAME) << int(ID_EDIT_UNDO)
                                    << QStringLiteral("直前に行った動作を元に戻す");
    QTest::newRow("context menu copy, disabled") << int(IDR_POPUP_EDIT) << int(ID_EDIT_COPY)
                                       << QStringLiteral("選択範囲をコピーしてクリップボードに保存");
}

void StatusBarPromptsTest::menuItemsShowTheirPrompt() {
    QFETCH(int, menuId);
    QFETCH(int, command);
    QFETCH(QString, prompt);
    QCOMPARE(m_Bar->currentMessage(), kReady);

    // The popup (or submenu) that holds the command, opened as the user would open it.
    const MenuResource* resource = FindMenuResource(menuId);
    std::function<const MenuItem*(const MenuItem&)> holder = [&](const MenuItem& popup) -> const MenuItem* {
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Kind::Command && item.id == command) return &popup;
            if (item.kind == MenuItem::Kind::Popup) {
                if (const MenuItem* found = holder(item)) return found;
            }
        }
        return nullptr;
    };
    const MenuItem* popup = nullptr;
    for (const MenuItem& top : resource->items) {
        if (!popup && top.kind == MenuItem::Kind::Popup) popup = holder(top);
    }
    QVERIFY(popup);
    QMenu* menu = m_Actions->CreatePopupMenu(*popup, m_Window.get());
    const std::unique_ptr<QMenu> deleteMenu(menu);
    QTest::mouseMove(m_Window.get(), QPoint(5, 250));  // away from where the menu opens
    menu->popup(m_Window->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    // Highlight another item with a prompt first, so that an empty prompt has to replace it.
    if (prompt.isEmpty()) {
        m_Bar->showMessage(QStringLiteral("stale"));
    }
    HoverOver(menu, menu->actionGeometry(m_Actions->Find(command)).center());
    QCOMPARE(m_Bar->currentMessage(), prompt);

    menu->close();
    QTRY_COMPARE(m_Bar->currentMessage(), kReady);
}

void StatusBarPromptsTest::barButtonsShowPromptAndTooltip() {
    auto* button = qobject_cast<QToolButton*>(m_ToolBar->widgetForAction(m_Actions->Find(ID_FILE_NEW)));
    QVERIFY(button);
    QTest::mouseMove(button);
    QTRY_COMPARE(m_Bar->currentMessage(), QStringLiteral("新規にファイルを作成"));

    const QPoint inside = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, button->mapToGlobal(inside));
    QApplication::sendEvent(button, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("新規ファイル"));

    QTest::mouseMove(m_Window.get(), QPoint(5, 250));
    QTRY_COMPARE(m_Bar->currentMessage(), kReady);
}

QTEST_MAIN(StatusBarPromptsTest)
#include "StatusBarPromptsTest.moc"
