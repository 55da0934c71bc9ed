#pragma once

#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CMainFrame;
class QAction;
class CRaftmereView;

// The real program's application object with its main window, started afresh for each test
// in a temporary working directory of its own (the data file is written there), with its
// per-user settings in that directory too. Arguments are the command line after the program
// name. Restart ends the program and starts it again in the same directory and settings.
class ProgramUnderTest {
public:
    explicit ProgramUnderTest(QStringList arguments = {});
    ~ProgramUnderTest();

    CMainFrame* Frame() const;
    CRaftmereView* View() const;
    QString DataFilePath() const;
    QString WorkPath(const QString& name) const { return m_WorkDir.filePath(name); }
    bool Ok() const { return m_bStarted; }
    bool Restart(QStringList arguments = {});

private:
    bool Start(QStringList arguments);

    QTemporaryDir m_WorkDir;
    QString m_PreviousDir;
    bool m_bStarted = false;
};

// Runs act on the active modal window once it is up and act accepts it (returns true); polls
// until then, for as long as the object lives.
class WhenModalIsUp {
public:
    explicit WhenModalIsUp(std::function<bool(QWidget*)> act);
    bool Done() const { return m_bDone; }

private:
    std::function<bool(QWidget*)> m_Act;
    QTimer m_Timer;
    bool m_bDone = false;
};

// A message box as the user saw it.
struct SeenMessageBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Answers every modal message box with OK as soon as it is up, after running onShown (which
// sees the box and may make paints and requests happen while it is open).
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(std::function<void(const SeenMessageBox&)> onShown = {});
    // A box without OK (a question) gets this answer.
    void AnswerQuestionsWith(QMessageBox::StandardButton answer) { m_QuestionAnswer = answer; }

    const std::vector<SeenMessageBox>& Seen() const { return m_Seen; }
    int CountWithText(const QString& text) const;

private:
    void Poll();

    std::function<void(const SeenMessageBox&)> m_OnShown;
    QMessageBox::StandardButton m_QuestionAnswer = QMessageBox::No;
    std::vector<SeenMessageBox> m_Seen;
    QTimer m_Timer;
};

// The text a menu shows for the action: its label and, after a tab, the keys shown beside it.
QString ShownMenuText(QAction* action);

// The per-user settings store lives in directory from now on.
void RedirectSettings(const QString& directory);

// Small lattice, so that a run takes milliseconds.
void UseSmallLattice(CRaftmereView* view);

// Waits until the view has no request and no active run.
bool WaitUntilIdle(CRaftmereView* view, int timeoutMs = 20000);

// True when another opener cannot take the exclusive lock on the file now.
bool IsLockedByRun(const QString& path);

// The lines of a text file, without their line feeds.
QStringList ReadLines(const QString& path);

// A whole file's bytes, or "(missing)" when it cannot be read; and a file written anew.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& content);
