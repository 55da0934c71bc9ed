#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class CMainFrame;

// The standard toolbar's buttons (resource 129), 0 for the separators.
extern const std::vector<int> kStandardButtons;

// The real program started and stopped as often as a test needs, with its working directory
// and its per-user settings in one temporary folder that outlives each run, so that what one
// run stores the next one finds.
class FrameSession {
public:
    FrameSession();
    ~FrameSession();

    // Starts the program; false when start-up fails.
    bool Start();
    // Closes the main window as the user would (the workspace is saved), then ends.
    void Stop();
    // Ends as a crash or a kill would: the window is not closed, so nothing is saved at close.
    void Abandon();
    CMainFrame* Frame() const;

    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    // The program's own settings store, and its file.
    static QSettings Settings();
    QString SettingsFilePath() const;

private:
    QTemporaryDir m_Dir;
    QString m_PreviousDir;
    bool m_bRunning = false;
};
