/*
 * Asks the font database for families with Japanese characters and, only when there are none,
 * writes one warning line to standard error.
 */
#include "platform/FontCoverage.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

void WarnIfNoJapaneseFont() {
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return;
    std::fputs("raftmere: no installed font has Japanese characters, so the menus and dialogs will show "
               "empty boxes; install one, for example Debian's package fonts-noto-cjk.\n",
               stderr);
}
