/*
 * Installs Qt's own Japanese translation, parented to the application object.
 */
#include "platform/FrameworkTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadFrameworkTranslations() {
    // The static initializer runs once per process; later calls return its stored result, even
    // false, without trying again.
    static bool loaded = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        return QCoreApplication::installTranslator(translator);
    }();
    return loaded;
}
