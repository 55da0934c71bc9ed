#pragma once

// Loads Qt's Japanese translation once per process, so that the framework's own dialogs
// (files, printing, page setup) and standard buttons speak the program's language. Missing
// translation files leave them in English. False when nothing could be loaded.
bool LoadFrameworkTranslations();
