#pragma once

// The menus, dialogs and messages are Japanese. Without a font that has Japanese characters
// they show as empty boxes, and nothing else would tell the user why: at start-up the program
// says so once on standard error, naming a package that brings such a font.
void WarnIfNoJapaneseFont();
