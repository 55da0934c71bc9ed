/*
 * Keeps a bounded, most-recent-first list of normalised file paths. The list is loaded from and
 * saved to one settings section as numbered entries.
 */
#include "platform/RecentFileList.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The same file whichever way it was named.
QString Normalised(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. In that case
    // "/home/u/docs/../a.txt" still becomes "/home/u/a.txt", but links are not resolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

CRecentFileList::CRecentFileList(QString section, QString entryFormat, int size)
    : m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)), m_nSize(size) {}

void CRecentFileList::ReadList(const SettingsStore& settings) {
    m_Entries.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const QVariant value = settings.value(m_strSection + u'/' + m_strEntryFormat.arg(i));
        if (value.typeId() != QMetaType::QString) continue;
        const QString path = value.toString();
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        // Paths are compared after normalising, so when two spellings name one file, only the
        // first, lower-numbered entry is kept.
        if (!m_Entries.contains(Normalised(path))) m_Entries.append(Normalised(path));
    }
}

void CRecentFileList::WriteList(SettingsStore& settings) const {
    // Clearing the section first removes numbered entries left over from a longer earlier list.
    settings.remove(m_strSection);
    for (int i = 0; i < m_Entries.size(); ++i) {
        settings.setValue(m_strSection + u'/' + m_strEntryFormat.arg(i + 1), m_Entries[i]);
    }
    settings.sync();
}

void CRecentFileList::Add(const QString& path) {
    const QString entry = Normalised(path);
    // An existing entry for the file moves to the front instead of appearing twice. With size 4
    // and four entries, a new file pushes the fourth one out.
    m_Entries.removeAll(entry);
    m_Entries.prepend(entry);
    while (m_Entries.size() > m_nSize) m_Entries.removeLast();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_Entries.size()) m_Entries.removeAt(index);
}

QString CRecentFileList::MenuText(int index) const {
    // A single & in a path would make the next letter a mnemonic.
    QString path = QDir::toNativeSeparators(m_Entries.value(index));
    path.replace(u'&', QStringLiteral("&&"));
    // An index out of range gives an empty path. Index 0 gets the mnemonic &1.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}
