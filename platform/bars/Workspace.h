#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class SettingsStore;

// A toolbar of the user's own: its bar id, title and buttons (command ids, 0: separator).
struct UserToolbarState {
    int id = 0;
    QString title;
    std::vector<int> buttons;
    bool operator==(const UserToolbarState&) const = default;
};

// What the frame keeps of the user's arrangement between runs, under "Workspace".
struct WorkspaceState {
    QByteArray layout;                              // docking sides, floating places, visibility
    std::map<int, std::vector<int>> barButtons;     // bars whose buttons the user changed
    std::vector<UserToolbarState> userToolbars;     // in the order of their ids
    std::map<int, QList<QKeySequence>> shortcuts;   // commands whose keys the user changed
    bool textLabels = false;                        // text under the toolbar buttons
    bool menuAnimations = true;
    bool operator==(const WorkspaceState&) const = default;
};

// No bar made in the program comes near this: the customization dialog adds no separators, and
// the standard toolbar has two.
inline constexpr int kMaxStoredSeparators = 32;

// Writes the state, replacing what was stored; "ApplicationLook" and other values stay.
void WriteWorkspace(SettingsStore& settings, const WorkspaceState& state);

// The stored state; nullopt when anything stored is malformed (a list that is no list of
// command numbers, a user toolbar id outside firstUserId..lastUserId, an empty title, a key
// that is no key). Buttons of commands that isCommand does not know are dropped, and so is a
// command's every place on a bar after its first, and every separator of a bar after its
// first kMaxStoredSeparators: a bar holds at most the commands that exist, and a settings
// file however large cannot make a bar that takes long to build. A layout that
// QMainWindow::restoreState could not be given safely (bars::IsRestorableLayout) is left out,
// the rest kept. With nothing stored, an empty state.
std::optional<WorkspaceState> ReadWorkspace(const SettingsStore& settings, int firstUserId, int lastUserId,
                                            const std::function<bool(int)>& isCommand);
