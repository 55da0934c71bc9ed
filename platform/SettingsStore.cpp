/*
 * Wraps QSettings in INI format behind a small key/value interface. When the path holds something
 * other than a regular file, it falls back to an in-memory map instead. The constructor picks the
 * mode once, and every later call branches on whether m_pFile exists, so one store never mixes
 * file and memory.
 */
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

// Why what stands at path cannot hold the settings; empty when it can (a regular file, or
// nothing yet).
QString Unusable(const QString& path) {
    struct stat status {};
    // stat follows symbolic links. A link to a regular file therefore passes, and a loop of links
    // fails with its own error text.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Nothing there, or a link that leads nowhere yet: the first write creates the file.
        if (errno == ENOENT) return {};
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISREG(status.st_mode)) return {};
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("it is a FIFO, not a regular file");
    if (S_ISCHR(status.st_mode)) return QStringLiteral("it is a character device, not a regular file");
    if (S_ISBLK(status.st_mode)) return QStringLiteral("it is a block device, not a regular file");
    if (S_ISDIR(status.st_mode)) return QStringLiteral("it is a directory, not a regular file");
    return QStringLiteral("it is not a regular file");
}

// With group "Recent", both "Recent" and "Recent/File1" match, but "RecentX" does not.
bool IsAtOrBelow(const QString& key, const QString& group) {
    return key == group || key.startsWith(group + u'/');
}

}  // namespace

SettingsStore::SettingsStore(const QString& path) : m_Path(path), m_Reason(Unusable(path)) {
    if (m_Reason.isEmpty()) {
        m_pFile = std::make_unique<QSettings>(path, QSettings::IniFormat);
        // Written beside and renamed over the file, never rewritten in place.
        m_pFile->setAtomicSyncRequired(true);
        return;
    }
    // This is printed from the constructor, so it appears once per store.
    const QString message = QStringLiteral("%1: settings are not saved to %2 (%3); changes last until the program ends\n")
                                .arg(QCoreApplication::applicationName(), QDir::toNativeSeparators(path), m_Reason);
    std::fputs(message.toLocal8Bit().constData(), stderr);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultPath(const QString& organisation, const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + organisation + u'/' +
           application + QStringLiteral(".conf");
}

QVariant SettingsStore::value(const QString& key) const {
    if (m_pFile) return m_pFile->value(key);
    const auto found = m_Memory.find(key);
    // A missing key gives an invalid QVariant, whose type is not QString.
    return found == m_Memory.end() ? QVariant() : found->second;
}

void SettingsStore::setValue(const QString& key, const QVariant& value) {
    if (m_pFile) {
        m_pFile->setValue(key, value);
    } else {
        m_Memory[key] = value;
    }
}

void SettingsStore::remove(const QString& key) {
    if (m_pFile) {
        m_pFile->remove(key);
        return;
    }
    std::erase_if(m_Memory, [&key](const auto& entry) { return IsAtOrBelow(entry.first, key); });
}

QStringList SettingsStore::childNames(const QString& group) const {
    QStringList names;
    if (m_pFile) {
        m_pFile->beginGroup(group);
        // A name can be both a group and a key, which is why duplicates are removed below.
        names = m_pFile->childGroups() + m_pFile->childKeys();
        m_pFile->endGroup();
    } else {
        const QString prefix = group + u'/';
        for (const auto& [key, value] : m_Memory) {
            // Only the first segment after the group is kept. For group "S", the keys "S/A/x" and
            // "S/A/y" both give "A".
            if (key.startsWith(prefix)) names << key.mid(prefix.size()).section(u'/', 0, 0);
        }
    }
    names.removeDuplicates();
    return names;
}

bool SettingsStore::sync() {
    if (!m_pFile) return false;
    m_pFile->sync();
    // Returns false when QSettings reports any error status after the sync.
    return m_pFile->status() == QSettings::NoError;
}
