#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

class QSettings;

// The program's per-user settings: one file, "<config>/<organisation>/<application>.conf" in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), in the settings file format
// of Qt. Each Sync replaces the file whole (written beside it, flushed, renamed over it), so a
// crash or a kill leaves the last complete file; a symbolic link to the file stays and the file
// it names is replaced.
//
// Only a regular file (or a link to one) is read and written, or a name where nothing is yet.
// Anything else at that path (a FIFO, a device, a directory, a dangling loop of links) is never
// opened: the settings then start empty and live in memory for this session only, and the store
// says so once on standard error.
class SettingsStore {
public:
    // The store of the file at path; the check above is made here, once.
    explicit SettingsStore(const QString& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Where the settings of organisation and application live.
    static QString DefaultPath(const QString& organisation, const QString& application);

    // Keys are "Section/Entry" paths, as in QSettings. Values written in this session read back
    // as they were written; values read from the file read as text (or bytes).
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // Removes the key and every key below it.
    void remove(const QString& key);
    // The names one level below group, groups and values alike.
    QStringList childNames(const QString& group) const;
    // Puts what was written on disk; false when the file could not be written (or the store
    // keeps its settings in memory).
    bool sync();

    const QString& Path() const { return m_Path; }
    // True when the settings are kept in memory only; Reason says why.
    bool InMemory() const { return !m_pFile; }
    const QString& Reason() const { return m_Reason; }

private:
    QString m_Path;
    QString m_Reason;
    std::unique_ptr<QSettings> m_pFile;
    std::map<QString, QVariant> m_Memory;
};
