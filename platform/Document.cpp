/*
 * Keeps a document's path, title and modified flag and carries them through new, open and save.
 * Reading and writing go through Serialize, and failures are reported in message boxes. Save uses
 * the stored path and falls back to Save As when there is none; Save As asks for a name through
 * the file dialog.
 */
#include "platform/Document.h"

#include "platform/FileDialogs.h"
#include "platform/FrameworkTexts.h"
#include "platform/MessageBoxes.h"
#include "platform/StandardIds.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

// Registers its own Save and Save As handlers, so the router can reach them through this target.
CDocument::CDocument() : m_strTitle(QString::fromUtf8(kUntitledDocumentTitle)) {
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    if (m_OnTitleChanged) m_OnTitleChanged();
}

void CDocument::SetPathName(const QString& path, bool addToRecent) {
    // Stored as an absolute path, while the title is the bare file name.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (m_OnRecentFile && addToRecent) m_OnRecentFile(m_strPathName);
}

void CDocument::UpdateAllViews() {
    if (m_UpdateViews) m_UpdateViews();
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    SetTitle(QString::fromUtf8(kUntitledDocumentTitle));
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    QFile file(path);
    // Only the file itself is opened: a path is never run or interpreted. Only a regular file:
    // opening a named pipe would wait for a writer forever, a device is no document.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMessageBox(m_pOwner, QString::fromUtf8(kOpenFailedMessage).arg(path), QMessageBox::Warning);
        return false;
    }
    // Contents are deleted only after the file has opened, so a failed open leaves the document as
    // it was.
    DeleteContents();
    Serialize(file, false);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path, bool replaceConfirmed) {
    const QFileInfo existing(path);
    // An empty existing file is replaced without asking.
    if (existing.isFile() && existing.size() > 0 && !replaceConfirmed) {
        const auto answer = QMessageBox::question(
            m_pOwner, QCoreApplication::applicationName(), QString::fromUtf8(kReplaceDataQuestion).arg(path),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return false;
    }
    QFile file(path);
    // A directory is reported as a failure without any attempt to open it.
    if (existing.isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowMessageBox(m_pOwner, QString::fromUtf8(kSaveFailedMessage).arg(path, file.errorString()),
                       QMessageBox::Warning);
        return false;
    }
    Serialize(file, true);
    // A failed flush counts as a failed save, and the modified flag is left as it was.
    if (!file.flush()) {
        ShowMessageBox(m_pOwner, QString::fromUtf8(kSaveFailedMessage).arg(path, file.errorString()),
                       QMessageBox::Warning);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::DoFileSave() {
    if (m_strPathName.isEmpty()) return DoSave(QString());
    if (!OnSaveDocument(m_strPathName, false)) return false;
    SetPathName(m_strPathName);
    return true;
}

bool CDocument::DoSave(const QString& path) {
    // The proposed name is the given path, else the stored path, else the title, so an untitled
    // document proposes its title.
    const QString proposed = path.isEmpty() ? (m_strPathName.isEmpty() ? m_strTitle : m_strPathName) : path;
    // The dialog has asked before replacing an existing file.
    const QString chosen = AskSaveFileName(m_pOwner, proposed);
    if (chosen.isEmpty()) return false;
    if (!OnSaveDocument(chosen, true)) return false;
    SetPathName(chosen);
    return true;
}
