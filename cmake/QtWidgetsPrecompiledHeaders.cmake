# raftmere_precompile_qt_widgets(TARGET): the Qt Widgets headers that the desktop program's
# libraries include everywhere, parsed once per target instead of once per file. A file of
# platform/ spends three quarters of its compile time reading Qt's headers.
#
# ccache caches files compiled with a precompiled header only with the sloppiness
# pch_defines,time_macros, which scripts/build.sh sets (nothing here uses __DATE__ or __TIME__, and
# the header comes first, by -include).
function(raftmere_precompile_qt_widgets target)
  if(RAFTMERE_NO_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <optional> <string> <vector>
    <QAction> <QApplication> <QKeySequence> <QLabel> <QList> <QMainWindow> <QMenu> <QPainter>
    <QString> <QStringList> <QWidget>)
endfunction()
# A build without them shows an include that a file lacks and the precompiled header hid.
option(RAFTMERE_NO_PRECOMPILED_HEADERS "Compile every file without precompiled headers" OFF)
