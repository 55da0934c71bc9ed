#pragma once

#include "platform/CmdTarget.h"

#include <QString>

#include <functional>

class QWidget;

// A document of the single-document program. It starts untitled ("無題"). Its own commands
// are Save and Save As. Serialize is where a document would read and write its data.
//
// Saving never destroys data without the user's word: a file that holds data is only
// replaced after the user agreed, either in the Save As dialog (which asks before it
// replaces a file) or in a question of its own when Save goes to the document's file.
class CDocument : public CCmdTarget {
public:
    CDocument();

    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // The document's file from now on; its name becomes the title, and the file is handed to the
    // recent-file listener when addToRecent is set.
    void SetPathName(const QString& path, bool addToRecent = true);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Called with a fresh document and with the one being reused: empties it, clears the
    // modified flag and gives it the untitled title.
    virtual bool OnNewDocument();
    // Opens the file for reading and hands it to Serialize; a file that cannot be opened is
    // reported to the user and gives false, leaving the document as it was.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the file through Serialize; false (already reported) when the user declined to
    // replace a file with data or the file could not be written.
    virtual bool OnSaveDocument(const QString& path, bool replaceConfirmed);

    // Save: to the document's file, or through the Save As dialog when it has none.
    bool DoFileSave();
    // Save As: the dialog proposes path (the document's title when empty); false on cancel.
    bool DoSave(const QString& path);

    // Windows that dialogs and messages belong to; the frame that shows the document.
    void SetOwnerWindow(QWidget* window) { m_pOwner = window; }
    QWidget* GetOwnerWindow() const { return m_pOwner; }
    // Called whenever the title changes (the frame shows it in its caption).
    void SetTitleListener(std::function<void()> listener) { m_OnTitleChanged = std::move(listener); }
    // Called with the full path of each file the document is opened from or saved to (the
    // application puts it at the top of its recent-file list).
    void SetRecentFileListener(std::function<void(const QString&)> listener) { m_OnRecentFile = std::move(listener); }
    // Tells the views to show the document afresh.
    void UpdateAllViews();
    void SetViewUpdater(std::function<void()> updater) { m_UpdateViews = std::move(updater); }

protected:
    // The document's data to or from a file opened for it; the base has none.
    virtual void Serialize(class QFile& /*file*/, bool /*storing*/) {}
    virtual void DeleteContents() {}

private:
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    QWidget* m_pOwner = nullptr;
    std::function<void()> m_OnTitleChanged;
    std::function<void(const QString&)> m_OnRecentFile;
    std::function<void()> m_UpdateViews;
};
