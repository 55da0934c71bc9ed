/*
 * Builds the frame's status bar and keeps its lock indicators current. Create installs the bar in
 * the window and filters all application events. SetIndicators makes one label per indicator id
 * and one prompts helper for the message pane. UpdateIndicators then sets each label's text from
 * QueryLockState, and the filter reruns it on key events and activation.
 */
#include "platform/bars/StatusBar.h"

#include "platform/InjectedFailures.h"
#include "platform/bars/KeyLockState.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/StatusBarPrompts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>

namespace {

// Indicator ids without a lock key count as always on in UpdateIndicators, so their text always
// shows.
std::optional<LockKey> LockKeyOfIndicator(unsigned id) {
    switch (id) {
    case ID_INDICATOR_CAPS: return LockKey::Caps;
    case ID_INDICATOR_NUM: return LockKey::Num;
    case ID_INDICATOR_SCRL: return LockKey::Scroll;
    default: return std::nullopt;
    }
}

// Create looks at only this bit of the style: a style without it gives a hidden bar.
constexpr unsigned kWsVisible = 0x10000000;

}  // namespace

CMFCStatusBar::CMFCStatusBar() { setSizeGripEnabled(true); }

bool CMFCStatusBar::Create(QMainWindow* parent, unsigned style, int id) {
    if (!parent || StepFails(PlatformStep::StatusBar)) return false;
    m_nID = id;
    setObjectName(QString::number(id));
    parent->setStatusBar(this);
    setVisible((style & kWsVisible) != 0);
    // Lock keys change with key presses, also in other programs while this one is inactive.
    qApp->installEventFilter(this);
    return true;
}

bool CMFCStatusBar::SetIndicators(const unsigned* ids, int count) {
    // Rebuilding drops the old labels but keeps an existing prompts helper, which is never made
    // twice.
    for (Pane& pane : m_Panes) delete pane.label;
    m_Panes.clear();
    for (int i = 0; i < count; ++i) {
        QLabel* label = nullptr;
        // Only the first separator gets the helper, and only with a parent widget; every separator
        // pane keeps a null label, so GetPaneText reports the current message for it.
        if (ids[i] == ID_SEPARATOR && !m_pPrompts && parentWidget()) {
            m_pPrompts = new StatusBarPrompts(parentWidget(), this, LoadResourceString(AFX_IDS_IDLEMESSAGE));
            // It writes into this bar, so it goes with it.
            m_pPrompts->setParent(this);
        } else if (ids[i] != ID_SEPARATOR) {
            const QString text = LoadResourceString(static_cast<int>(ids[i]));
            label = new QLabel(this);
            label->setObjectName(QStringLiteral("indicator%1").arg(ids[i]));
            label->setAlignment(Qt::AlignCenter);
            // Room for the text whether it shows or not, so the panes do not jump.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
            label->setProperty("indicatorText", text);
            addPermanentWidget(label);
        }
        // Each id gets an entry, so pane indices match the ids array.
        m_Panes.push_back({ids[i], label});
    }
    UpdateIndicators();
    return true;
}

QString CMFCStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    const Pane& pane = m_Panes[static_cast<size_t>(index)];
    return pane.label ? pane.label->text() : currentMessage();
}

void CMFCStatusBar::UpdateIndicators() {
    for (const Pane& pane : m_Panes) {
        if (!pane.label) continue;
        const std::optional<LockKey> key = LockKeyOfIndicator(pane.id);
        // An unknown lock state falls back to off, leaving the pane blank.
        const std::optional<bool> on = key ? QueryLockState(*key) : std::optional<bool>(true);
        pane.label->setText(on.value_or(false) ? pane.label->property("indicatorText").toString() : QString());
    }
}

bool CMFCStatusBar::eventFilter(QObject* watched, QEvent* event) {
    // A key event passes the window first, then each widget; one look per event is enough.
    const bool key = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                     watched->isWindowType();
    if (key || event->type() == QEvent::ApplicationActivate) UpdateIndicators();
    return QStatusBar::eventFilter(watched, event);
}
