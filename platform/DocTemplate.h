#pragma once

#include <QString>

#include <functional>
#include <memory>

class CDocument;
class CFrameWndEx;
class CView;
class DocumentApplication;

// Binds the program's document, frame and view classes to the frame's resources (menu,
// accelerators, icon and title string of one number). There is one document, shown in one
// frame: the first New or Open creates all three, later ones reuse the document.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWndEx>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CSingleDocTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);

    int GetResourceId() const { return m_nIDResource; }
    // The application the template opens documents for; without one nothing opens.
    void SetApplication(DocumentApplication* application) { m_pApplication = application; }

    // An empty path: a new, untitled document. Otherwise the file is opened (nothing is read
    // from it) and becomes the document's, entering the recent-file list. Returns the document,
    // or nullptr when the frame could not be created or the file could not be opened (already
    // reported); a frame created for a failed open is destroyed again.
    CDocument* OpenDocumentFile(const QString& path);

private:
    // Creates document, frame and view and makes the frame the application's main window.
    bool CreateFrame();

    int m_nIDResource;
    DocumentFactory m_NewDocument;
    FrameFactory m_NewFrame;
    ViewFactory m_NewView;
    DocumentApplication* m_pApplication = nullptr;
};
