// The shortcut table of the Keyboard page: a key belongs to one command at a time, assigning
// takes it from the command that had it, and refused changes change nothing.
#include "platform/bars/customize/ShortcutTable.h"

#include <QTest>

namespace {

constexpr int kNew = 10;
constexpr int kOpen = 11;
constexpr int kAbout = 12;

const QKeySequence kCtrlN(QStringLiteral("Ctrl+N"));
const QKeySequence kCtrlO(QStringLiteral("Ctrl+O"));
const QKeySequence kF1(QStringLiteral("F1"));

// New has Ctrl+N, Open has Ctrl+O, About has none.
ShortcutTable Table() {
    ShortcutTable table;
    table.Add(kNew, {kCtrlN});
    table.Add(kOpen, {kCtrlO});
    table.Add(kAbout, {});
    return table;
}

}  // namespace

class ShortcutTableTest : public QObject {
    Q_OBJECT

private slots:
    void LooksUpTheFirstCommandThatHasAKey() {
        const ShortcutTable table = Table();
        QCOMPARE(table.CommandOf(kCtrlN), kNew);
        QCOMPARE(table.CommandOf(kCtrlO), kOpen);
        QCOMPARE(table.CommandOf(kF1), 0);
        QCOMPARE(table.CommandOf(QKeySequence()), 0);
        QCOMPARE(table.Keys(99), QList<QKeySequence>());
        // Two commands with one key (actions can be given keys directly): the first answers.
        ShortcutTable twice = Table();
        twice.Add(kAbout, {kCtrlO});
        QCOMPARE(twice.CommandOf(kCtrlO), kOpen);
        // A command added again gets the new keys, in its old place.
        twice.Add(kOpen, {kF1});
        QCOMPARE(twice.Keys(kOpen), QList<QKeySequence>{kF1});
        QCOMPARE(twice.CommandOf(kCtrlO), kAbout);
        twice.Add(kOpen, {kCtrlO});
        QCOMPARE(twice.CommandOf(kCtrlO), kOpen);
    }

    void AssigningTakesTheKeyFromItsOwner() {
        ShortcutTable table = Table();
        QCOMPARE(table.Assign(kAbout, kCtrlN), (std::vector<int>{kNew, kAbout}));
        QCOMPARE(table.Keys(kNew), QList<QKeySequence>());
        QCOMPARE(table.Keys(kAbout), QList<QKeySequence>{kCtrlN});
        QCOMPARE(table.CommandOf(kCtrlN), kAbout);
        // A free key changes only the command that gets it, after its other keys.
        QCOMPARE(table.Assign(kAbout, kF1), std::vector<int>{kAbout});
        QCOMPARE(table.Keys(kAbout), (QList<QKeySequence>{kCtrlN, kF1}));
        // A command the table did not know yet is added.
        QCOMPARE(table.Assign(99, kCtrlO), (std::vector<int>{kOpen, 99}));
        QCOMPARE(table.Keys(99), QList<QKeySequence>{kCtrlO});
    }

    void RefusedChangesChangeNothing_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("no command") << 0 << kF1;
        QTest::newRow("no key") << kAbout << QKeySequence();
        QTest::newRow("the owner already") << kNew << kCtrlN;
    }
    void RefusedChangesChangeNothing() {
        QFETCH(int, command);
        QFETCH(QKeySequence, key);
        ShortcutTable table = Table();
        QVERIFY(table.Assign(command, key).empty());
        for (int id : {kNew, kOpen, kAbout}) QCOMPARE(table.Keys(id), Table().Keys(id));
    }

    void RemovingTakesTheKeyFromThatCommandOnly() {
        ShortcutTable table = Table();
        table.Add(kAbout, {kF1, kCtrlO});
        QVERIFY(table.Remove(kAbout, kCtrlO));
        QCOMPARE(table.Keys(kAbout), QList<QKeySequence>{kF1});
        QCOMPARE(table.Keys(kOpen), QList<QKeySequence>{kCtrlO});  // other commands keep theirs
        QVERIFY(!table.Remove(kAbout, kCtrlO));                      // not there any more
        QVERIFY(!table.Remove(kAbout, kCtrlN));
        QVERIFY(!table.Remove(0, kCtrlO));
        QVERIFY(!table.Remove(99, kCtrlO));
    }
};

QTEST_GUILESS_MAIN(ShortcutTableTest)
#include "ShortcutTableTest.moc"
