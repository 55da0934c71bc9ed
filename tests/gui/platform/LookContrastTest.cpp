// Every text that the looks style is readable on its background: a contrast ratio (WCAG 2) of
// at least 4.5:1, and 3:1 for disabled text, against both ends of a gradient; and disabled text
// is told from the enabled text beside it at a glance, at least 2.5:1 from it.
#include "platform/styles/LookColours.h"
#include "platform/styles/VisualManager.h"
#include "platform/styles/VisualManagerOffice2003.h"
#include "platform/styles/VisualManagerOffice2007.h"
#include "platform/styles/VisualManagerOfficeXP.h"
#include "platform/styles/VisualManagerVS2005.h"
#include "platform/styles/VisualManagerVS2008.h"
#include "platform/styles/VisualManagerWindows.h"
#include "platform/styles/VisualManagerWindows7.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Converts one sRGB channel in 0..1 to linear light. At or below 0.04045 the curve is a straight
// line; above it, a power of 2.4. For example, 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about
// 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Weights the linear channels so that green counts most and blue least. White gives 1.0 and black
// 0.0.
double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

// The lighter luminance goes on top, so the order of the arguments does not matter, and the result
// runs from 1 to 21. Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// A look pairs the name used in failure messages with a factory. Each test calls the factory, so
// each test gets a manager of its own.
struct Look {
    const char* name;
    std::function<std::unique_ptr<CMFCVisualManager>()> make;
};

// Adapts any default-constructible manager type to the factory signature used by Look.
template <class T>
std::unique_ptr<CMFCVisualManager> Make() {
    return std::make_unique<T>();
}

// The style is set through a static call before the manager is constructed, so the four Office
// 2007 entries differ only in that program-wide style. The style stays set after this returns, so
// it is still in force for the looks tested after them.
std::unique_ptr<CMFCVisualManager> Office2007(CMFCVisualManagerOffice2007::Style style) {
    CMFCVisualManagerOffice2007::SetStyle(style);
    return std::make_unique<CMFCVisualManagerOffice2007>();
}

// Both tests walk these eleven looks in this order.
const Look kLooks[] = {
    {"Windows 2000", Make<CMFCVisualManager>},
    {"Office XP", Make<CMFCVisualManagerOfficeXP>},
    {"Windows XP", Make<CMFCVisualManagerWindows>},
    {"Office 2003", Make<CMFCVisualManagerOffice2003>},
    {"Visual Studio 2005", Make<CMFCVisualManagerVS2005>},
    {"Visual Studio 2008", Make<CMFCVisualManagerVS2008>},
    {"Office 2007 blue", [] { return Office2007(CMFCVisualManagerOffice2007::Office2007_LunaBlue); }},
    {"Office 2007 black", [] { return Office2007(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack); }},
    {"Office 2007 silver", [] { return Office2007(CMFCVisualManagerOffice2007::Office2007_Silver); }},
    {"Office 2007 aqua", [] { return Office2007(CMFCVisualManagerOffice2007::Office2007_Aqua); }},
    {"Windows 7", Make<CMFCVisualManagerWindows7>},
};

// The pointer to member names one TextOnBackground field of LookTextColours, so a single loop can
// read every text state from any look's colours.
struct State {
    const char* name;
    // The text state this entry checks.
    TextOnBackground LookTextColours::*colours;
    // The least contrast this state's text needs against its background.
    double minimum;
};

// Enabled texts need 4.5:1. The three disabled texts need only 3.0:1.
const State kStates[] = {
    {"menu bar item", &LookTextColours::menuBarItem, 4.5},
    {"menu bar item, selected", &LookTextColours::menuBarItemSelected, 4.5},
    {"menu bar item, pressed", &LookTextColours::menuBarItemPressed, 4.5},
    {"menu item", &LookTextColours::menuItem, 4.5},
    {"menu item, selected", &LookTextColours::menuItemSelected, 4.5},
    {"menu item, disabled", &LookTextColours::menuItemDisabled, 3.0},
    {"toolbar button", &LookTextColours::toolButton, 4.5},
    {"toolbar button, under the mouse", &LookTextColours::toolButtonHot, 4.5},
    {"toolbar button, pressed", &LookTextColours::toolButtonPressed, 4.5},
    {"toolbar button, disabled", &LookTextColours::toolButtonDisabled, 3.0},
    {"status bar", &LookTextColours::statusBar, 4.5},
    {"customization dialog", &LookTextColours::dialog, 4.5},
    {"customization dialog, disabled", &LookTextColours::dialogDisabled, 3.0},
};

// A disabled text and the enabled text it must be told from.
struct DisabledState {
    const char* name;
    // Both members point into the same look's colours. Only their text colours are compared with
    // each other, not their backgrounds.
    TextOnBackground LookTextColours::*disabled;
    TextOnBackground LookTextColours::*enabled;
};

// Each pair below is a disabled text and the enabled text of the same kind of item.
const DisabledState kDisabledStates[] = {
    {"menu item", &LookTextColours::menuItemDisabled, &LookTextColours::menuItem},
    {"toolbar label", &LookTextColours::toolButtonDisabled, &LookTextColours::toolButton},
    {"dialog", &LookTextColours::dialogDisabled, &LookTextColours::dialog},
};

// The least contrast of a text to its background, over both ends of a gradient.
double LeastContrast(const TextOnBackground& colours) {
    // The start of the background is always checked.
    double least = ContrastRatio(colours.text, colours.background);
    // The end is checked only when it is a valid colour, so a flat background gives a single
    // ratio.
    if (colours.backgroundEnd.isValid()) least = std::min(least, ContrastRatio(colours.text, colours.backgroundEnd));
    return least;
}

}  // namespace

// Qt Test runs each private slot as a separate test case, in the order declared.
class LookContrastTest : public QObject {
    Q_OBJECT

private slots:
    void ratiosOfKnownColours();
    void everyStyledTextIsReadable();
    void disabledTextIsToldFromEnabledText();
};

void LookContrastTest::ratiosOfKnownColours() {
    // QCOMPARE compares doubles fuzzily, so the exact ends of the scale, 21 and 1, are matched.
    QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(ContrastRatio(Qt::white, Qt::white), 1.0);
    // 0x76 is 118/255 = 0.4627, which linearises to about 0.181. The ratio is then 1.05 / 0.231 =
    // 4.54.
    QVERIFY(std::abs(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.01);
}

void LookContrastTest::everyStyledTextIsReadable() {
    // Failures are collected rather than failing at the first, so one run lists every unreadable
    // text of every look.
    QStringList unreadable;
    for (const Look& look : kLooks) {
        // The manager is a temporary destroyed at the end of this statement. texts is a value
        // taken while the manager still lives.
        const LookTextColours texts = TextColoursOf(look.make()->Colours());
        for (const State& state : kStates) {
            const TextOnBackground& colours = texts.*state.colours;
            // A missing text or start colour fails at once, unlike a low ratio, which is only
            // recorded.
            QVERIFY(colours.text.isValid() && colours.background.isValid());
            // Checks the start and then the end of the gradient against the same text.
            for (const QColor& background : {colours.background, colours.backgroundEnd}) {
                if (!background.isValid()) continue;
                const double ratio = ContrastRatio(colours.text, background);
                // Each message names the look, the state, both colours and the ratio to two
                // decimals.
                if (ratio < state.minimum) {
                    unreadable << QStringLiteral("%1, %2: %3 on %4 is %5:1")
                                      .arg(QString::fromLatin1(look.name), QString::fromLatin1(state.name),
                                           colours.text.name(), background.name())
                                      .arg(ratio, 0, 'f', 2);
                }
            }
        }
    }
    // QVERIFY2 takes one fixed message, so the individual failures are printed as warnings first.
    for (const QString& line : unreadable) qWarning("%s", qPrintable(line));
    QVERIFY2(unreadable.isEmpty(), "texts below the contrast they need, listed above");
}

void LookContrastTest::disabledTextIsToldFromEnabledText() {
    QStringList alike;
    for (const Look& look : kLooks) {
        // A fresh manager again, so no state from the previous test's managers is read.
        const LookTextColours texts = TextColoursOf(look.make()->Colours());
        // Collects the figures of all three pairs for this look and prints them whether or not
        // they pass, as a record of how close each one is.
        QString figures;
        for (const DisabledState& state : kDisabledStates) {
            const TextOnBackground& disabled = texts.*state.disabled;
            const TextOnBackground& enabled = texts.*state.enabled;
            // A ratio between two text colours, not between a text and its background.
            const double apart = ContrastRatio(disabled.text, enabled.text);
            figures += QStringLiteral("  %1 %2 (enabled %3): %4:1 from enabled, %5:1 on background;")
                           .arg(QString::fromLatin1(state.name), disabled.text.name(), enabled.text.name())
                           .arg(apart, 0, 'f', 2)
                           .arg(LeastContrast(disabled), 0, 'f', 2);
            // Below 2.5:1 the disabled text is taken to look the same as the enabled one.
            if (apart < 2.5) {
                alike << QStringLiteral("%1, %2: %3 is only %4:1 from %5")
                             .arg(QString::fromLatin1(look.name), QString::fromLatin1(state.name), disabled.text.name())
                             .arg(apart, 0, 'f', 2)
                             .arg(enabled.text.name());
            }
        }
        // One information line per look, with every pair on it.
        qInfo("%s:%s", look.name, qPrintable(figures));
    }
    for (const QString& line : alike) qWarning("%s", qPrintable(line));
    QVERIFY2(alike.isEmpty(), "disabled texts that look enabled, listed above");
}

QTEST_MAIN(LookContrastTest)
#include "LookContrastTest.moc"
