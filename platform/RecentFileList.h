#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The most recently opened or saved files, most recent first, kept in the per-user settings
// under a section of their own as File1, File2, ... Reading the store drops entries that are
// not text, are empty, or name no file any more, so the list never offers something that
// cannot be opened at start-up.
class CRecentFileList {
public:
    CRecentFileList(QString section, QString entryFormat, int size);

    void ReadList(const SettingsStore& settings);
    // Replaces the stored list and puts it on disk.
    void WriteList(SettingsStore& settings) const;

    // Puts the file first (an entry for the same file moves up), drops the oldest beyond the size.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_nSize; }
    const QStringList& Entries() const { return m_Entries; }
    // "&1 /home/user/file", the text of the menu entry at index.
    QString MenuText(int index) const;

private:
    QString m_strSection;
    QString m_strEntryFormat;  // "File%d"
    int m_nSize;
    QStringList m_Entries;
};
