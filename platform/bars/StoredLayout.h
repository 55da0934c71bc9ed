#pragma once

#include <QByteArray>

namespace bars {

// Whether a layout read from the settings (what QMainWindow::saveState wrote) is one that
// QMainWindow::restoreState can be given: its version, every dock area it names one of the four,
// every toolbar line in one of them, nothing cut short, nested no deeper than a frame's panes go,
// and no part of a kind the frame never writes. Qt does not bound the dock areas' indexes
// itself: a damaged settings file would otherwise make it write beyond them.
bool IsRestorableLayout(const QByteArray& layout);

}  // namespace bars
