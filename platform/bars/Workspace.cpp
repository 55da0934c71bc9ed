/*
 * Stores a WorkspaceState as flat settings values under Workspace and reads it back, refusing the
 * whole state when any stored part is malformed. Button lists are written as comma-separated
 * command ids and key lists as PortableText sequences joined by "; ", and the parse helpers accept
 * text in those forms, with ids in 0..65535. Writing first removes the five Workspace groups so
 * that nothing from an earlier state survives, and reading filters what it finds through isCommand
 * and the user-toolbar id range the caller gives.
 */
#include "platform/bars/Workspace.h"

#include "platform/SettingsStore.h"
#include "platform/bars/StoredLayout.h"

#include <algorithm>
#include <set>

namespace {

const QString kLayout = QStringLiteral("Workspace/Layout");
const QString kBars = QStringLiteral("Workspace/Bars");
const QString kUserToolbars = QStringLiteral("Workspace/UserToolbars");
const QString kKeyboard = QStringLiteral("Workspace/Keyboard");
const QString kOptions = QStringLiteral("Workspace/Options");
// Ids are stored as decimal text; ParseId refuses anything negative or above this.
constexpr int kLargestId = 65535;

QString ButtonsText(const std::vector<int>& buttons) {
    QStringList parts;
    // Separators are stored as 0: buttons {57600, 0, 57601} become "57600,0,57601".
    for (int id : buttons) parts << QString::number(id);
    return parts.join(u',');
}

std::optional<int> ParseId(const QString& text) {
    bool ok = false;
    // trimmed() lets " 12" pass; toInt fails on empty or non-numeric text, so the empty part in
    // "1,,2" makes the whole list malformed.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > kLargestId) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseButtons(const QVariant& value, const std::function<bool(int)>& isCommand) {
    if (!value.canConvert<QString>()) return std::nullopt;
    const QString text = value.toString();
    std::vector<int> buttons;
    // A blank value is a bar with no buttons, not a malformed one; splitting it would give one
    // empty part that ParseId refuses.
    if (text.trimmed().isEmpty()) return buttons;
    std::set<int> placed;
    int separators = 0;
    // For "5,0,5,99" with 99 unknown to isCommand: 5 is kept, the separator kept, the second 5
    // dropped as a duplicate and 99 dropped, giving {5, 0}.
    for (const QString& part : text.split(u',')) {
        const std::optional<int> id = ParseId(part);
        if (!id) return std::nullopt;
        if (*id == 0) {
            // Separators past kMaxStoredSeparators are dropped silently rather than making the
            // list malformed.
            if (separators < kMaxStoredSeparators) {
                buttons.push_back(0);
                ++separators;
            }
        } else if (!placed.contains(*id) && isCommand(*id)) {
            placed.insert(*id);
            buttons.push_back(*id);
        }
    }
    return buttons;
}

std::optional<QList<QKeySequence>> ParseKeys(const QVariant& value) {
    if (!value.canConvert<QString>()) return std::nullopt;
    const QString text = value.toString();
    QList<QKeySequence> keys;
    if (text.trimmed().isEmpty()) return keys;
    // The same "; " that WriteWorkspace joins with.
    for (const QString& part : text.split(QStringLiteral("; "))) {
        const QKeySequence key = QKeySequence::fromString(part, QKeySequence::PortableText);
        // A part is kept only if parsing it and printing it again in PortableText gives back the
        // same text, so unknown keys and text written in any other form are refused.
        if (key.isEmpty() || key[0].key() == Qt::Key_unknown || key.toString(QKeySequence::PortableText) != part) {
            return std::nullopt;
        }
        keys << key;
    }
    return keys;
}

std::optional<bool> ParseBool(const QVariant& value, bool fallback) {
    // A missing value takes the fallback; a present one must be exactly "true" or "false", which
    // is what a stored bool prints as.
    if (!value.isValid()) return fallback;
    const QString text = value.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return std::nullopt;
}

}  // namespace

void WriteWorkspace(SettingsStore& settings, const WorkspaceState& state) {
    // Removing the groups first drops bars, user toolbars and commands no longer in the state;
    // other keys under Workspace are untouched.
    for (const QString& key : {kLayout, kBars, kUserToolbars, kKeyboard, kOptions}) settings.remove(key);
    settings.setValue(kLayout, state.layout);
    for (const auto& [id, buttons] : state.barButtons) {
        settings.setValue(kBars + u'/' + QString::number(id), ButtonsText(buttons));
    }
    for (const UserToolbarState& bar : state.userToolbars) {
        // Each user toolbar is its own group, Workspace/UserToolbars/<id>, holding Title and
        // Buttons.
        const QString group = kUserToolbars + u'/' + QString::number(bar.id);
        settings.setValue(group + QStringLiteral("/Title"), bar.title);
        settings.setValue(group + QStringLiteral("/Buttons"), ButtonsText(bar.buttons));
    }
    for (const auto& [id, keys] : state.shortcuts) {
        QStringList parts;
        for (const QKeySequence& key : keys) parts << key.toString(QKeySequence::PortableText);
        // A command with no keys is written as an empty string, which ParseKeys reads back as an
        // empty list.
        settings.setValue(kKeyboard + u'/' + QString::number(id), parts.join(QStringLiteral("; ")));
    }
    settings.setValue(kOptions + QStringLiteral("/TextLabels"), state.textLabels);
    settings.setValue(kOptions + QStringLiteral("/MenuAnimations"), state.menuAnimations);
}

std::optional<WorkspaceState> ReadWorkspace(const SettingsStore& settings, int firstUserId, int lastUserId,
                                            const std::function<bool(int)>& isCommand) {
    WorkspaceState state;
    const QVariant layout = settings.value(kLayout);
    if (layout.isValid()) {
        // A layout stored as anything but a byte array fails the whole read, unlike a byte array
        // that fails the restorability check below, which only drops the layout.
        if (layout.typeId() != QMetaType::QByteArray) return std::nullopt;
        // A damaged layout is dropped, the rest kept: Qt would not bound what it reads.
        if (bars::IsRestorableLayout(layout.toByteArray())) state.layout = layout.toByteArray();
    }

    for (const QString& name : settings.childNames(kBars)) {
        // The child name is the bar id; a name that is no id in range, or a button list that does
        // not parse, fails the whole read.
        const std::optional<int> id = ParseId(name);
        const auto buttons = ParseButtons(settings.value(kBars + u'/' + name), isCommand);
        if (!id || !buttons) return std::nullopt;
        state.barButtons[*id] = *buttons;
    }

    for (const QString& name : settings.childNames(kUserToolbars)) {
        const std::optional<int> id = ParseId(name);
        // A user toolbar id outside the caller's range fails the read instead of being skipped.
        if (!id || *id < firstUserId || *id > lastUserId) return std::nullopt;
        const QString group = kUserToolbars + u'/' + name;
        // A missing Title reads as an empty string and so fails the check below.
        const QString title = settings.value(group + QStringLiteral("/Title")).toString();
        const auto buttons = ParseButtons(settings.value(group + QStringLiteral("/Buttons")), isCommand);
        if (title.trimmed().isEmpty() || !buttons) return std::nullopt;
        state.userToolbars.push_back({*id, title, *buttons});
    }
    // Sorted by numeric id so the result does not depend on the order of childNames; as text, "10"
    // would come before "9".
    std::sort(state.userToolbars.begin(), state.userToolbars.end(),
              [](const UserToolbarState& a, const UserToolbarState& b) { return a.id < b.id; });

    for (const QString& name : settings.childNames(kKeyboard)) {
        const std::optional<int> id = ParseId(name);
        const auto keys = ParseKeys(settings.value(kKeyboard + u'/' + name));
        // Id 0 is the separator, never a command, so keys stored under it are malformed; a
        // well-formed entry for a command isCommand does not know is skipped instead.
        if (!id || *id == 0 || !keys) return std::nullopt;
        if (isCommand(*id)) state.shortcuts[*id] = *keys;
    }

    const auto textLabels = ParseBool(settings.value(kOptions + QStringLiteral("/TextLabels")), false);
    const auto animations = ParseBool(settings.value(kOptions + QStringLiteral("/MenuAnimations")), true);
    // Either option holding anything but "true" or "false" fails the read.
    if (!textLabels || !animations) return std::nullopt;
    state.textLabels = *textLabels;
    state.menuAnimations = *animations;
    return state;
}
