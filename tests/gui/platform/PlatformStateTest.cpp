// The platform's program-wide values: one reset brings every one back to how a fresh process
// starts, whichever static call set it.
#include "platform/InjectedFailures.h"
#include "platform/PlatformState.h"
#include "platform/ResourceLookup.h"
#include "platform/bars/KeyLockState.h"
#include "platform/bars/PopupMenu.h"
#include "platform/bars/ToolBar.h"
#include "platform/bars/ToolBarImages.h"
#include "platform/styles/DockingManager.h"
#include "platform/styles/VisualManager.h"
#include "platform/styles/VisualManagerOffice2007.h"
#include "platform/styles/VisualManagerWindows.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The only string resource, id 100. SetProgramResources installs it so that
// LoadResourceString(100) has something to find before the reset.
const StringResource kStrings[] = {{100, "a string"}};
}  // namespace

class PlatformStateTest : public QObject {
    Q_OBJECT

private slots:
    void resetUndoesEveryStaticCall();
    void stepFailureEndingAfterResetKeepsOthers();
};

// Every static setter is first given a value other than its default and read back. A single Reset
// must then bring each one back to its default.
void PlatformStateTest::resetUndoesEveryStaticCall() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserImages.bmp"));
    // The bitmap must exist on disk before Load can read it. QTemporaryDir removes it when the
    // test ends.
    QVERIFY(QImage(32, 15, QImage::Format_RGB32).save(path));
    CMFCToolBarImages images;
    QVERIFY(images.Load(path, 819200));

    CMFCToolBar::EnableQuickCustomization(true);
    CMFCToolBar::SetCustomizeMode(true);
    // SetUserImages reports whether it took the images. The toolbar keeps only a pointer to them,
    // so images must outlive the calls that read it.
    QVERIFY(CMFCToolBar::SetUserImages(&images));
    // With basic commands set to {1, 2}, any other id, such as 3, is not basic. After the reset
    // the list is empty.
    CMFCToolBar::SetBasicCommands({1, 2});
    CMFCPopupMenu::SetForceMenuFocus(false);
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
    // The instance checked below comes from this default manager type.
    CMFCVisualManager::SetDefaultManager<CMFCVisualManagerOffice2007>();
    CDockingManager::SetDockingMode(DT_SMART);
    CMFCVisualManagerWindows::m_b3DTabsXPTheme = true;
    SetProgramResources({.menus = {}, .strings = kStrings, .accelerators = {}, .toolbars = {}, .bitmaps = {}, .icons = {}});
    // The injected source answers true for every key. After the reset, queries go back to the
    // platform's own answer.
    SetLockStateSource([](LockKey) -> std::optional<bool> { return true; });
    // This scope is still alive when Reset runs, so Reset has to clear its failure while the scope
    // object still exists.
    ScopedStepFailure failure(PlatformStep::MenuBar);
    // Each call reached the state.
    QVERIFY(CMFCToolBar::IsQuickCustomizationEnabled() && CMFCToolBar::IsCustomizeMode());
    QCOMPARE(CMFCToolBar::GetUserImages(), &images);
    QVERIFY(!CMFCToolBar::IsBasicCommand(3));
    QVERIFY(!CMFCPopupMenu::GetForceMenuFocus());
    QVERIFY(CMFCVisualManager::GetInstance());
    QCOMPARE(CDockingManager::GetDockingMode(), DT_SMART);
    QVERIFY(CMFCVisualManagerWindows::m_b3DTabsXPTheme);
    QCOMPARE(LoadResourceString(100), QStringLiteral("a string"));
    QCOMPARE(QueryLockState(LockKey::Caps), std::optional<bool>(true));
    QVERIFY(StepFails(PlatformStep::MenuBar));

    // The one call under test. Everything below checks it against how a fresh process starts.
    PlatformState::Current().Reset();
    QVERIFY(!CMFCToolBar::IsQuickCustomizationEnabled());
    QVERIFY(!CMFCToolBar::IsCustomizeMode());
    QCOMPARE(CMFCToolBar::GetUserImages(), nullptr);
    QVERIFY(CMFCToolBar::GetBasicCommands().empty());
    QVERIFY(CMFCPopupMenu::GetForceMenuFocus());
    QCOMPARE(CMFCVisualManagerOffice2007::GetStyle(), CMFCVisualManagerOffice2007::Office2007_LunaBlue);
    QCOMPARE(CMFCVisualManager::GetInstance(), nullptr);
    QCOMPARE(CDockingManager::GetDockingMode(), DT_STANDARD);
    QVERIFY(!CMFCVisualManagerWindows::m_b3DTabsXPTheme);
    QCOMPARE(LoadResourceString(100), QString());
    // The offscreen platform cannot tell the lock keys.
    QCOMPARE(QueryLockState(LockKey::Caps), std::nullopt);
    // The MenuBar failure is gone even though its scope only ends when the function returns.
    QVERIFY(!StepFails(PlatformStep::MenuBar));
}

// A scope created before the reset ends after it, while a newer scope for the same step is alive.
// Ending the old scope must not clear the newer failure.
void PlatformStateTest::stepFailureEndingAfterResetKeepsOthers() {
    auto first = std::make_unique<ScopedStepFailure>(PlatformStep::ToolBar);
    PlatformState::Current().Reset();
    ScopedStepFailure second(PlatformStep::ToolBar);
    // Destroys the first scope, whose failure the reset already cleared.
    first.reset();
    QVERIFY(StepFails(PlatformStep::ToolBar));
}

QTEST_MAIN(PlatformStateTest)
#include "PlatformStateTest.moc"
