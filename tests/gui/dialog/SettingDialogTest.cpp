// The settings dialog driven as a user drives it: its window, the exchange both ways, every
// refusal with its message and focus, and the ways it closes. Modal windows are reached from
// timers through QApplication::activeModalWidget().
#include "app/dialogs/CDlgSetting.h"
#include "platform/dialog/DataExchangeMessages.h"
#include "platform/dialog/DialogUnits.h"
#include "core/ParameterLimits.h"
#include "core/ParameterTable.h"
#include "res/dialogs/SettingDialogTemplate.h"
#include "core/SimulationParameters.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Edits a test makes before pressing OK: control id and text; for the check box "1" ticks it.
using Edits = QList<std::pair<int, QString>>;

// What a message box showed.
struct ShownBox {
    bool shown = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Parent of the timers still waiting for a window; each test ends by deleting them.
QObject* WaitingTimers() {
    // A function-local static gives one parent for the whole run. Each poll timer is its child, so
    // cleanup can delete timers whose window never came. Otherwise a pending lambda could fire in
    // a later test and use references to locals that are already gone.
    static QObject timers;
    return &timers;
}

// Calls action with the next modal window that opens over the present one, once it is active.
void OnNextModal(std::function<void(QWidget*)> action) {
    // The window that is modal now, such as the dialog itself when a box is awaited from inside
    // it, is captured before polling starts. It is then not taken for the next one.
    QWidget* present = QApplication::activeModalWidget();
    auto* poll = new QTimer(WaitingTimers());
    // The caller is blocked in a nested event loop (DoModal, exec or a click). The timer is the
    // only way to act in that loop, so it checks every 5 ms until a new window appears.
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, present, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks pass while there is no modal window, while the old one is still on top, or while
        // the new one is not yet visible.
        if (modal == nullptr || modal == present || !modal->isVisible()) return;
        poll->stop();
        // The timer is stopped before the action runs and deleted later rather than now. The
        // action may open its own nested loops, and the timer is still inside its own timeout
        // slot.
        poll->deleteLater();
        // Focus queries and key clicks only reach an active window, so this waits for activation.
        // A timeout only warns; the action still runs and the later checks report the failure.
        if (!QTest::qWaitForWindowActive(modal)) qWarning("modal window did not become active");
        action(modal);
    });
    poll->start();
}

// Answers the next message box with OK and records it.
void AnswerNextBox(ShownBox& seen) {
    OnNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Any other window is closed so the test cannot hang. seen.shown stays false, so a test
        // that expected a box fails on its check.
        if (box == nullptr) return modal->close(), void();
        // The box's contents are copied before the click, because clicking OK ends the box's exec.
        seen = {true, box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    });
}

// Controls are found by object name, which is their control id written in decimal. For example,
// the OK button is named by QString::number(IDOK).
QLineEdit* Edit(QWidget* dialog, int id) { return dialog->findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* Check(QWidget* dialog) { return dialog->findChild<QCheckBox*>(QString::number(IDC_DISPLAY_IMAGE)); }
QPushButton* Button(QWidget* dialog, int id) { return dialog->findChild<QPushButton*>(QString::number(id)); }

// Edits are applied in list order. The check box is ticked only by the exact text "1"; any other
// text unticks it.
void Apply(QWidget* dialog, const Edits& edits) {
    for (const auto& [id, text] : edits) {
        if (id == IDC_DISPLAY_IMAGE) {
            Check(dialog)->setChecked(text == "1");
        } else {
            Edit(dialog, id)->setText(text);
        }
    }
}

// Fill puts the parameters into the dialog's members before DoModal. Taken reads them back, so
// comparisons see only what the dialog stored on OK.
void Fill(CDlgSetting& dialog, const SimulationParameters& p) { CopyParameters(p, dialog); }

SimulationParameters Taken(const CDlgSetting& dialog) {
    SimulationParameters p;
    CopyParameters(dialog, p);
    return p;
}

// A dialog over a shown owner window, filled with p.
struct OpenDialog {
    // The owner is declared first, so it is built before the dialog that it parents and destroyed
    // after it.
    QWidget owner;
    CDlgSetting dialog{&owner};
    explicit OpenDialog(const SimulationParameters& p = {}) {
        // A fixed owner rectangle gives the centring check a known frame to compare against.
        owner.setGeometry(100, 80, 900, 700);
        owner.show();
        Fill(dialog, p);
    }
};

}  // namespace

// The metatype declaration lets SimulationParameters be a QTest data column in
// acceptedValues_data.
Q_DECLARE_METATYPE(SimulationParameters)

class SettingDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowFromTemplate();
    void controlGeometryInDialogUnits();
    void labelWordsClearOfTheBoxes();
    void everyParameterHasItsControl();
    void valuesShownWhenOpened();
    void tabOrderFromOk();
    void refusedValues_data();
    void refusedValues();
    void acceptedValues_data();
    void acceptedValues();
    void enterIsOk();
    void otherClosesChangeNothing_data();
    void otherClosesChangeNothing();

private:
    // Started in init and stopped in cleanup, so it limits each test function separately.
    QTimer m_Watchdog;
};

void SettingDialogTest::initTestCase() {
    // The name set here is the title that refusedValues expects on each warning box.
    QCoreApplication::setApplicationName("Raftmere");
    // A failing test must not leave a modal window waiting for ever.
    m_Watchdog.setSingleShot(true);
    m_Watchdog.setInterval(10000);
    // activeModalWidget returns the topmost modal window, so a box is closed before the dialog
    // under it. DoModal then returns and the test fails instead of hanging.
    connect(&m_Watchdog, &QTimer::timeout, [] {
        qWarning("a modal window was still open; closing it");
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
}

void SettingDialogTest::init() { m_Watchdog.start(); }

void SettingDialogTest::cleanup() {
    m_Watchdog.stop();
    // Deleting the children removes every poll timer still waiting for a window.
    qDeleteAll(WaitingTimers()->children());
}

void SettingDialogTest::windowFromTemplate() {
    OpenDialog open;
    QRect dialogFrame;
    QString title;
    QWidget* focused = nullptr;
    QWidget* ok = nullptr;
    QStringList labels, buttons;
    QString checkText;
    bool fixedSize = false;
    // Values are gathered inside the modal loop and checked after DoModal returns. The window is
    // gone by then, and a QCOMPARE inside the lambda would return only from the lambda.
    OnNextModal([&](QWidget* dialog) {
        dialogFrame = dialog->frameGeometry();
        title = dialog->windowTitle();
        // The focus is read while the dialog is active; the checks below expect the OK button to
        // own it.
        focused = QApplication::focusWidget();
        ok = Button(dialog, IDOK);
        for (auto* label : dialog->findChildren<QLabel*>()) labels << label->text();
        buttons << Button(dialog, IDOK)->text() << Button(dialog, IDCANCEL)->text();
        checkText = Check(dialog)->text();
        // The window is fixed in size only when its minimum and maximum sizes are equal.
        fixedSize = dialog->minimumSize() == dialog->maximumSize();
        // Closing counts as cancelling, so DoModal returns IDCANCEL.
        dialog->close();
    });
    QCOMPARE(open.dialog.DoModal(), IDCANCEL);

    QCOMPARE(title, QString("Setting"));
    QVERIFY(focused != nullptr);
    QCOMPARE(focused, ok);
    QVERIFY(fixedSize);
    // Exact on the offscreen platform; a window manager's frame may move it a little.
    const QPoint offset = dialogFrame.center() - open.owner.frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QString("centre %1, %2 away from the owner's").arg(offset.x()).arg(offset.y())));
    QCOMPARE(buttons, (QStringList{"OK", "キャンセル"}));
    QCOMPARE(checkText, QString("Display image/Auto"));
    // The runs of spaces place the edit boxes in the gaps; they must survive as typed.
    QCOMPARE(labels, (QStringList{"Number of points  Nx=                  Ny=", "Cholesterol mole fraction =",
                                  "     Domain size    Dx=                   Dy=",
                                  "Critical molar fraction for Lo phase=", "Partial molecular volume  (nm^3/molecule)",
                                  "DPPC     Ld                      Lo", "Chol      Ld                      Lo"}));
}

// A dialog unit is a quarter of the average letter width across and an eighth of the font
// height down, in the dialog's own 8-point font.
void SettingDialogTest::controlGeometryInDialogUnits() {
    OpenDialog open;
    QFont font;
    QSize client;
    QRect nx, ok, check;
    OnNextModal([&](QWidget* dialog) {
        font = dialog->font();
        client = dialog->size();
        nx = Edit(dialog, IDC_NX)->geometry();
        ok = Button(dialog, IDOK)->geometry();
        check = Check(dialog)->geometry();
        dialog->close();
    });
    open.dialog.DoModal();

    // The unit sizes below are derived from this font, so its point size is checked first.
    QCOMPARE(font.pointSize(), 8);
    const QFontMetrics metrics(font);
    // Whole pixels per 4 units across, as the dialog manager rounds the average letter width.
    const double across = qRound(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0) / 4.0;
    // For example, a 13 px font height gives 1.625 px per unit, and the 200-unit height becomes
    // 325 px.
    const double down = metrics.height() / 8.0;
    // One pixel of slack absorbs the rounding between dialog units and pixels.
    const auto near = [](int pixels, double units) { return qAbs(pixels - units) <= 1.0; };
    QVERIFY2(near(client.width(), 217 * across) && near(client.height(), 200 * down), "dialog size");
    QVERIFY2(near(nx.x(), 89 * across) && near(nx.y(), 22 * down) && near(nx.width(), 31 * across) &&
                 near(nx.height(), 14 * down),
             "Nx box");
    QVERIFY2(near(ok.x(), 37 * across) && near(ok.y(), 183 * down) && near(ok.width(), 50 * across) &&
                 near(ok.height(), 14 * down),
             "OK button");
    QVERIFY2(near(check.x(), 24 * across) && near(check.y(), 113 * down) && near(check.width(), 79 * across) &&
                 near(check.height(), 10 * down),
             "check box");
}

// The labels place their words in the gaps between the edit boxes with runs of spaces: every
// word must be drawn on the label's one line, with no box over any part of it. The owner
// carries a style sheet, as the frame does in every look.
void SettingDialogTest::labelWordsClearOfTheBoxes() {
    OpenDialog open;
    // A style sheet on an ancestor makes its child widgets be drawn through style-sheet styling.
    // The label check therefore runs under that condition, even though this selector matches no
    // label in the dialog.
    open.owner.setStyleSheet("QStatusBar QLabel { padding: 0px 4px; }");
    QStringList faults;
    OnNextModal([&](QWidget* dialog) {
        const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            const QString text = label->text();
            const QFontMetrics metrics(label->font());
            // A height for the label's width greater than one line means the text wrapped onto a
            // second line.
            if (label->heightForWidth(label->width()) > metrics.height()) faults << text + ": wraps";
            // Each pass skips a run of spaces and then takes the word up to the next space. The
            // word's left edge is the label's position, plus its contents offset, plus the advance
            // of all the text before the word, including the spaces.
            for (qsizetype start = 0; start < text.size();) {
                while (start < text.size() && text[start] == u' ') ++start;
                qsizetype end = start;
                while (end < text.size() && text[end] != u' ') ++end;
                // Start and end meet only when trailing spaces used up the text.
                if (end == start) break;
                const int left = label->x() + label->contentsRect().x() + metrics.horizontalAdvance(text.left(start));
                // The word's box spans the label's full height, so any vertical overlap with an
                // edit box counts.
                const QRect word(left, label->y(), metrics.horizontalAdvance(text.mid(start, end - start)), label->height());
                if (word.right() > label->geometry().right()) faults << text.mid(start, end - start) + ": past the label's end";
                for (const QLineEdit* box : boxes) {
                    if (box->geometry().intersects(word)) faults << text.mid(start, end - start) + ": under a box";
                }
                start = end;
            }
        }
        dialog->close();
    });
    open.dialog.DoModal();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Each parameter of the table names one control of the dialog (where a refusal puts the focus):
// a check box for the switch, an edit box for the others.
void SettingDialogTest::everyParameterHasItsControl() {
    OpenDialog open;
    QStringList faults;
    OnNextModal([&](QWidget* dialog) {
        QSet<int> ids;
        // For each parameter the control list is searched in full, and the last match wins. An id
        // of 0 means no control names the parameter.
        for (const ParameterDescriptor& parameter : ParameterTable()) {
            const QString name = QString::fromUtf8(parameter.name.data(), static_cast<qsizetype>(parameter.name.size()));
            int id = 0;
            for (const SettingParameterControl& control : kSettingParameterControls) {
                if (control.parameter == parameter.name) id = control.id;
            }
            if (id == 0) {
                faults << name + ": no control";
                continue;
            }
            // A second parameter using the same id is reported, because a refusal could not then
            // tell which box to focus.
            if (ids.contains(id)) faults << name + ": a control of another parameter";
            ids.insert(id);
            QWidget* control = dialog->findChild<QWidget*>(QString::number(id));
            const bool isSwitch = parameter.kind == ParameterKind::Bool;
            // A missing control gives a null widget, which fails the cast too, so it is reported
            // as the wrong kind.
            if (isSwitch ? qobject_cast<QCheckBox*>(control) == nullptr : qobject_cast<QLineEdit*>(control) == nullptr) {
                faults << name + (isSwitch ? ": not a check box" : ": not an edit box");
            }
        }
        dialog->close();
    });
    open.dialog.DoModal();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void SettingDialogTest::valuesShownWhenOpened() {
    QStringList shownDefaults, shownOthers;
    // The flags start opposite to what is expected, so an action that never ran fails the checks.
    bool tickedDefaults = true, tickedOthers = false;
    const QList<int> order{IDC_NX, IDC_NY, IDC_DX, IDC_DY, IDC_XCHOL, IDC_XCRIT,
                           IDC_VLD_DPPC, IDC_VLO_DPPC, IDC_VLD_CHOL, IDC_VLO_CHOL};
    {
        OpenDialog open;
        OnNextModal([&](QWidget* dialog) {
            for (int id : order) shownDefaults << Edit(dialog, id)->text();
            tickedDefaults = Check(dialog)->isChecked();
            dialog->close();
        });
        open.dialog.DoModal();
    }
    {
        // Only some fields are set; the rest keep their defaults and must show as in the first
        // dialog. Nx of -7 is shown as it stands, because filling does not check ranges.
        SimulationParameters p;
        p.m_Nx = -7;
        // Per the expected texts, a third shows as 15 significant digits, "0.333333333333333". 0.1
        // + 0.2 shows as "0.3", and 123456789012345678 shows as "1.23456789012346e+17".
        p.m_Xchol = 1.0 / 3.0;
        p.m_bDisplayImage = 1;
        p.m_Xcrit = 0.1 + 0.2;
        p.m_VLdDPPC = 1e-20;
        p.m_VLoDPPC = 123456789012345678.0;
        p.m_VLdChol = -2.5;
        OpenDialog open(p);
        OnNextModal([&](QWidget* dialog) {
            for (int id : order) shownOthers << Edit(dialog, id)->text();
            tickedOthers = Check(dialog)->isChecked();
            dialog->close();
        });
        open.dialog.DoModal();
    }
    QCOMPARE(shownDefaults, (QStringList{"2000", "2000", "5", "5", "0.12", "0.35", "1.223", "1.2", "0.63", "0.66"}));
    QVERIFY(!tickedDefaults);
    QCOMPARE(shownOthers, (QStringList{"-7", "2000", "5", "5", "0.333333333333333", "0.3", "1e-20",
                                       "1.23456789012346e+17", "-2.5", "0.66"}));
    QVERIFY(tickedOthers);
}

void SettingDialogTest::tabOrderFromOk() {
    OpenDialog open;
    QStringList visited;
    OnNextModal([&](QWidget* dialog) {
        // Fourteen steps cover the 13 controls from OK ("1") through "1010" and one more step.
        // That last step proves Tab wraps back to OK.
        for (int step = 0; step < 14; ++step) {
            QWidget* focused = QApplication::focusWidget();
            visited << (focused ? focused->objectName() : QString("none"));
            if (focused) QTest::keyClick(focused, Qt::Key_Tab);
        }
        dialog->close();
    });
    open.dialog.DoModal();
    QCOMPARE(visited, (QStringList{"1", "2", "1000", "1001", "1002", "1003", "1004", "1005", "1006", "1007",
                                   "1008", "1009", "1010", "1"}));
}

void SettingDialogTest::refusedValues_data() {
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");

    const QString notInteger = DataExchangeMessage(kParseIntegerMessageId);
    const QString notNumber = DataExchangeMessage(kParseRealMessageId);
    // The lookups are pinned to their literal texts, so the rows below compare against known
    // strings.
    QCOMPARE(notInteger, QString("整数を入力してください。"));
    QCOMPARE(notNumber, QString("数字を入力してください。"));
    QCOMPARE(IntegerRangeMessage(10, 2000), QString("10 から 2000 までの整数を入力してください。"));
    // Per the rows below, Nx and Ny take 10 to 2000, and Dx and Dy take 1 to 80.
    const QString lattice = IntegerRangeMessage(10, 2000);
    const QString window = IntegerRangeMessage(1, 80);

    QTest::newRow("2001 in Nx") << Edits{{IDC_NX, "2001"}} << lattice << IDC_NX;
    QTest::newRow("9 in Ny") << Edits{{IDC_NY, "9"}} << lattice << IDC_NY;
    // The leading digits parse as 5, which is below 10, so the range message comes rather than the
    // parse message.
    QTest::newRow("digits then letters, below the range") << Edits{{IDC_NX, "5abc"}} << lattice << IDC_NX;
    // 4294967306 is 2^32 + 10, which a 32-bit wrap would turn into 10, inside the range. The row
    // expects the range message, so the value must not wrap.
    QTest::newRow("wrapping overflow") << Edits{{IDC_NX, "4294967306"}} << lattice << IDC_NX;
    // Twenty digits exceed any integer, yet this row expects the range message and not the parse
    // message.
    QTest::newRow("huge number") << Edits{{IDC_DX, "99999999999999999999"}} << window << IDC_DX;
    QTest::newRow("0 in Dy") << Edits{{IDC_DY, "0"}} << window << IDC_DY;
    QTest::newRow("-5 in Dx") << Edits{{IDC_DX, "-5"}} << window << IDC_DX;
    QTest::newRow("empty Nx") << Edits{{IDC_NX, ""}} << notInteger << IDC_NX;
    QTest::newRow("letters in Dy") << Edits{{IDC_DY, "five"}} << notInteger << IDC_DY;
    // With 63 spaces ahead of the digits, this row expects the parse message.
    QTest::newRow("number past 63 characters") << Edits{{IDC_NY, QString(63, ' ') + "50"}} << notInteger << IDC_NY;
    // The edits set Dx first, but the check follows the control order: Ny is checked before Dx and
    // is the only one reported.
    QTest::newRow("bad Ny and bad Dx: only Ny") << Edits{{IDC_DX, "x"}, {IDC_NY, "y"}} << notInteger << IDC_NY;
    QTest::newRow("empty Xchol") << Edits{{IDC_XCHOL, ""}} << notNumber << IDC_XCHOL;
    // Dy comes before Xchol in the check order, so the range failure of 81 wins over the empty
    // real.
    QTest::newRow("empty Xchol after a bad Dy") << Edits{{IDC_XCHOL, ""}, {IDC_DY, "81"}} << window << IDC_DY;
    // A single space is refused like an empty real.
    QTest::newRow("empty Xcrit") << Edits{{IDC_XCRIT, " "}} << notNumber << IDC_XCRIT;
    QTest::newRow("number past 399 characters") << Edits{{IDC_VLD_DPPC, QString(399, ' ') + "1"}} << notNumber
                                                << IDC_VLD_DPPC;
    QTest::newRow("letters in the last volume") << Edits{{IDC_VLO_CHOL, "abc"}} << notNumber << IDC_VLO_CHOL;
    // Not-a-number, infinity, overflow to infinity and an unfinished "infin" are each refused as
    // not a number.
    QTest::newRow("nan in Xcrit") << Edits{{IDC_XCRIT, "nan"}} << notNumber << IDC_XCRIT;
    QTest::newRow("infinity in a volume") << Edits{{IDC_VLD_CHOL, "-Infinity"}} << notNumber << IDC_VLD_CHOL;
    QTest::newRow("overflow to infinity in Xchol") << Edits{{IDC_XCHOL, "1e999"}} << notNumber << IDC_XCHOL;
    QTest::newRow("unfinished infinity") << Edits{{IDC_VLO_DPPC, "infin"}} << notNumber << IDC_VLO_DPPC;

    // What the ranges let through but a run cannot do.
    SimulationParameters wide;
    wide.m_Nx = 10;
    wide.m_Dx = 7;
    QTest::newRow("window wider than the halo")
        << Edits{{IDC_NX, "10"}, {IDC_DX, "7"}} << QString::fromStdString(FindParameterProblem(wide)->message)
        << IDC_DX;
    // Dx goes back to 5 before Dy becomes 12, so the second row carries only the height problem.
    wide.m_Dx = 5;
    wide.m_Dy = 12;
    QTest::newRow("window taller than the halo")
        << Edits{{IDC_NX, "10"}, {IDC_DY, "12"}} << QString::fromStdString(FindParameterProblem(wide)->message)
        << IDC_DY;
    SimulationParameters crowded;
    // Xchol 2.5 is refused here with picture mode on; acceptedValues takes the same value with it
    // off.
    crowded.m_bDisplayImage = 1;
    crowded.m_Xchol = 2.5;
    QTest::newRow("cholesterol that cannot be placed")
        << Edits{{IDC_DISPLAY_IMAGE, "1"}, {IDC_XCHOL, "2.5"}}
        << QString::fromStdString(FindParameterProblem(crowded)->message) << IDC_XCHOL;
}

// OK with a bad value: one warning box with the message, the application's name as title and
// an OK button; then the focus in the failing box with its whole text selected; the dialog
// stays open, and nothing is taken.
void SettingDialogTest::refusedValues() {
    QFETCH(Edits, edits);
    QFETCH(QString, message);
    QFETCH(int, focus);

    OpenDialog open;
    ShownBox box, secondBox;
    QString focusedName, focusedText, selected;
    bool stillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        Apply(dialog, edits);
        // The answerer is armed before the click, because the click blocks inside the box's exec.
        // The dialog is the present window, so only the box is taken.
        AnswerNextBox(box);
        Button(dialog, IDOK)->click();
        // The click returns only after the box was answered, so this reads whether the refusal
        // left the dialog open.
        stillOpen = dialog->isVisible();
        // The focus widget reflects the dialog only once the dialog is active again.
        if (!QTest::qWaitForWindowActive(dialog)) qWarning("dialog did not become active again");
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            focusedName = edit->objectName();
            focusedText = edit->text();
            selected = edit->selectedText();
        }
        dialog->close();
    });
    QCOMPARE(open.dialog.DoModal(), IDCANCEL);

    QVERIFY(box.shown);
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QString("Raftmere"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(stillOpen);
    QCOMPARE(focusedName, QString::number(focus));
    // The whole text is selected when the selection equals the text; for an empty box both are
    // empty.
    QCOMPARE(selected, focusedText);
}

void SettingDialogTest::acceptedValues_data() {
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<SimulationParameters>("expected");

    const SimulationParameters defaults;
    QTest::newRow("no change") << Edits{} << defaults;

    SimulationParameters p = defaults;
    p.m_Nx = 50;
    // A leading space is skipped before the integer.
    QTest::newRow("50 after a leading space") << Edits{{IDC_NX, " 50"}} << p;
    p = defaults;
    p.m_Nx = 12;
    // Trailing letters are ignored once the digits parse. "5abc" is refused only because 5 is out
    // of range.
    QTest::newRow("12 then letters") << Edits{{IDC_NX, "12abc"}} << p;
    p = defaults;
    p.m_Nx = 10;
    p.m_Ny = 2000;
    p.m_Dx = 6;
    p.m_Dy = 6;
    QTest::newRow("bounds and the widest window of Nx 10")
        << Edits{{IDC_NX, "10"}, {IDC_NY, "2000"}, {IDC_DX, "+6"}, {IDC_DY, "6 "}} << p;
    p = defaults;
    p.m_Dx = 80;
    p.m_Dy = 1;
    QTest::newRow("different Dx and Dy") << Edits{{IDC_DX, "80"}, {IDC_DY, "1"}} << p;
    p = defaults;
    p.m_Xcrit = -15.0;
    p.m_VLdDPPC = 7.0;
    p.m_VLoDPPC = 1.0;
    p.m_VLdChol = 1e300;
    p.m_VLoChol = -0.5;
    // The texts parse as follows: "-1.5e1xyz" becomes -15, "7." becomes 7, "1,5" becomes 1 (the
    // comma ends the number), and "  -.5" becomes -0.5.
    QTest::newRow("any reals, trailing text ignored")
        << Edits{{IDC_XCRIT, "-1.5e1xyz"}, {IDC_VLD_DPPC, "7."}, {IDC_VLO_DPPC, "1,5"}, {IDC_VLD_CHOL, "1e300"},
                 {IDC_VLO_CHOL, "  -.5"}}
        << p;
    p = defaults;
    p.m_Xchol = 2.5;
    QTest::newRow("unplaceable Xchol is unused in a sweep") << Edits{{IDC_XCHOL, "2.5"}} << p;
    p = defaults;
    p.m_bDisplayImage = 1;
    p.m_Xchol = 0.4;
    QTest::newRow("picture mode") << Edits{{IDC_DISPLAY_IMAGE, "1"}, {IDC_XCHOL, "0.4"}} << p;
}

void SettingDialogTest::acceptedValues() {
    QFETCH(Edits, edits);
    QFETCH(SimulationParameters, expected);

    OpenDialog open;
    ShownBox box;
    OnNextModal([&](QWidget* dialog) {
        Apply(dialog, edits);
        AnswerNextBox(box);
        Button(dialog, IDOK)->click();
        // If a refusal left the dialog open, it is closed so DoModal returns IDCANCEL. The IDOK
        // check then fails instead of hanging.
        if (dialog->isVisible()) dialog->close();
    });
    QCOMPARE(open.dialog.DoModal(), IDOK);
    // On failure, the text of any box that appeared is printed.
    QVERIFY2(!box.shown, qPrintable(box.text));
    QVERIFY(Taken(open.dialog) == expected);
}

void SettingDialogTest::enterIsOk() {
    OpenDialog open;
    // Return goes to the focused widget, which is the OK button per windowFromTemplate, and the
    // dialog ends with IDOK.
    OnNextModal([](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    QCOMPARE(open.dialog.DoModal(), IDOK);

    OpenDialog typed;
    OnNextModal([](QWidget* dialog) {
        QLineEdit* dy = Edit(dialog, IDC_DY);
        dy->setFocus();
        dy->clear();
        QTest::keyClicks(dy, "9");
        // Enter in an edit box presses the default button, and the "9" typed just before is taken
        // into m_Dy.
        QTest::keyClick(dy, Qt::Key_Enter);
    });
    QCOMPARE(typed.dialog.DoModal(), IDOK);
    QCOMPARE(typed.dialog.m_Dy, 9);
}

void SettingDialogTest::otherClosesChangeNothing_data() {
    QTest::addColumn<int>("way");
    // The way column selects one of the four branches of the switch below.
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
    QTest::newRow("Cancel after a refused OK") << 3;
}

void SettingDialogTest::otherClosesChangeNothing() {
    QFETCH(int, way);
    SimulationParameters start;
    start.m_Nx = 640;
    start.m_bDisplayImage = 1;
    OpenDialog open(start);
    ShownBox box;
    OnNextModal([&](QWidget* dialog) {
        // Every kind of control gets a different value, so anything taken would show up in the
        // comparison with start.
        Apply(dialog, Edits{{IDC_NX, "700"}, {IDC_NY, "300"}, {IDC_DX, "9"}, {IDC_XCHOL, "0.2"},
                            {IDC_DISPLAY_IMAGE, "0"}, {IDC_VLO_CHOL, "2"}});
        switch (way) {
            case 0: Button(dialog, IDCANCEL)->click(); break;
            case 1: QTest::keyClick(Edit(dialog, IDC_NX), Qt::Key_Escape); break;
            case 2: dialog->close(); break;
            case 3:
                // Dy 0 is outside 1 to 80, so OK shows a box and keeps the dialog open; Cancel
                // then ends it.
                Edit(dialog, IDC_DY)->setText("0");
                AnswerNextBox(box);
                Button(dialog, IDOK)->click();
                Button(dialog, IDCANCEL)->click();
                break;
        }
    });
    QCOMPARE(open.dialog.DoModal(), IDCANCEL);
    QCOMPARE(box.shown, way == 3);
    if (way != 3) QVERIFY(Taken(open.dialog) == start);
}

QTEST_MAIN(SettingDialogTest)
#include "SettingDialogTest.moc"
