// The one command router: targets in order, update handlers before plain handlers, and a
// command that nobody handles (or that an update handler disables) is disabled and never runs.
#include "platform/CmdTarget.h"
#include "platform/CommandRouter.h"

#include <QTest>

namespace {

// A target whose map the test fills; it records which of its handlers ran.
class Target : public CCmdTarget {
public:
    void Handle(int id) { OnCommand(id, [this, id] { ran.push_back(id); }); }
    void HandleRange(int first, int last) { OnCommandRange(first, last, [this](int id) { ran.push_back(id); }); }
    void Update(int id, bool enable, bool check) {
        OnUpdateCommand(id, [enable, check](CCmdUI& state) {
            state.Enable(enable);
            if (check) state.SetRadio(true);
        });
    }
    std::vector<int> ran;
};

}  // namespace

class CommandRoutingTest : public QObject {
    Q_OBJECT

private slots:
    void firstHandlerOnTheWayRuns();
    void stateComesFromFirstTargetThatKnowsTheCommand_data();
    void stateComesFromFirstTargetThatKnowsTheCommand();
};

void CommandRoutingTest::firstHandlerOnTheWayRuns() {
    Target view, document, frame, app;
    view.Handle(10);
    frame.Handle(10);
    frame.HandleRange(200, 210);
    app.Handle(30);
    CommandRouter router;
    router.SetTargets({&view, &document, &frame, &app});

    QVERIFY(router.Execute(10));
    QVERIFY(router.Execute(205));
    QVERIFY(router.Execute(30));
    QVERIFY(!router.Execute(99));  // nobody
    QCOMPARE(view.ran, std::vector<int>({10}));
    QCOMPARE(frame.ran, std::vector<int>({205}));
    QCOMPARE(app.ran, std::vector<int>({30}));
}

void CommandRoutingTest::stateComesFromFirstTargetThatKnowsTheCommand_data() {
    QTest::addColumn<bool>("viewHandles");
    QTest::addColumn<int>("frameUpdate");  // -1 none, 0 disables, 1 enables
    QTest::addColumn<bool>("appHandles");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("nobody") << false << -1 << false << false;
    QTest::newRow("handled by the app") << false << -1 << true << true;
    QTest::newRow("frame disables, app would run it") << false << 0 << true << false;
    QTest::newRow("frame enables without a handler") << false << 1 << false << true;
    QTest::newRow("view handles before the frame disables") << true << 0 << false << true;
}

void CommandRoutingTest::stateComesFromFirstTargetThatKnowsTheCommand() {
    QFETCH(bool, viewHandles);
    QFETCH(int, frameUpdate);
    QFETCH(bool, appHandles);
    QFETCH(bool, enabled);
    constexpr int kId = 57607;
    Target view, frame, app;
    if (viewHandles) view.Handle(kId);
    if (frameUpdate >= 0) frame.Update(kId, frameUpdate == 1, false);
    if (appHandles) app.Handle(kId);
    CommandRouter router;
    router.SetTargets({&view, &frame, &app});

    QCOMPARE(router.QueryState(kId).m_bEnabled, enabled);
    router.Execute(kId);
    // A disabled command never runs, whoever would handle it.
    QCOMPARE(view.ran.size() + app.ran.size(), size_t(enabled && (viewHandles || appHandles) ? 1 : 0));
}

QTEST_MAIN(CommandRoutingTest)
#include "CommandRoutingTest.moc"
