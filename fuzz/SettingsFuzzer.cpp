// The settings store and the workspace kept in it: the bytes of Raftmere.conf, read as the
// desktop program reads them at start (platform/SettingsStore.cpp over QSettings), the
// workspace taken from them (platform/bars/Workspace.cpp), and the stored layout of the bars
// given to a main window as the frame gives it.

#include "fuzz/FuzzScratch.h"

#include "platform/SettingsStore.h"
#include "platform/StandardIds.h"
#include "platform/bars/Workspace.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The frame's ids (app/CMainFrame.cpp): the user's toolbars, and commands up to the framework's.
constexpr int kFirstUserToolbar = 59432;
constexpr int kLastUserToolbar = 59441;
bool IsCommand(int id) { return (id >= 32768 && id <= 32800) || (id >= ID_FILE_NEW && id <= ID_APP_ABOUT); }

// What a bar is given to hold: known commands, each once, and a bounded number of separators.
void CheckButtons(const std::vector<int>& buttons) {
    std::set<int> seen;
    int separators = 0;
    for (const int id : buttons) {
        if (id == 0) ++separators;
        else if (!IsCommand(id) || !seen.insert(id).second) std::abort();
    }
    if (separators > kMaxStoredSeparators) std::abort();
}

// A main window with the bars the frame has, named by their ids as the frame names them.
void RestoreLayout(const QByteArray& layout, const WorkspaceState& state) {
    QMainWindow window;
    for (const int id : {AFX_IDW_MENUBAR, AFX_IDW_TOOLBAR}) {
        auto* bar = window.addToolBar(QString::number(id));
        bar->setObjectName(QString::number(id));
    }
    for (const UserToolbarState& user : state.userToolbars) {
        auto* bar = window.addToolBar(user.title);
        bar->setObjectName(QString::number(user.id));
    }
    auto* pane = new QDockWidget(QStringLiteral("pane"), &window);
    pane->setObjectName(QString::number(59424));
    window.addDockWidget(Qt::RightDockWidgetArea, pane);
    window.restoreState(layout);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns of every malformed layout it is given to restore.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));  // Qt aborts then
    });
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A name of its own each time: QSettings keeps what it read of a path while the process lives.
    static std::uint64_t count = 0;
    const std::filesystem::path path = fuzz::ScratchDirectory() / ("Raftmere-" + std::to_string(++count) + ".conf");
    fuzz::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    {
        const SettingsStore settings(QString::fromStdString(path.string()));
        if (settings.InMemory()) std::abort();  // a regular file is always read
        const std::optional<WorkspaceState> state = ReadWorkspace(settings, kFirstUserToolbar, kLastUserToolbar, IsCommand);
        if (state) {
            for (const UserToolbarState& bar : state->userToolbars) {
                if (bar.id < kFirstUserToolbar || bar.id > kLastUserToolbar || bar.title.trimmed().isEmpty()) std::abort();
                CheckButtons(bar.buttons);
            }
            for (const auto& [id, buttons] : state->barButtons) CheckButtons(buttons);
            if (!state->layout.isEmpty()) RestoreLayout(state->layout, *state);
        }
    }
    std::filesystem::remove(path);
    return 0;
}
