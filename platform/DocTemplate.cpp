/*
 * On the first New or Open, creates the frame, document and view through the stored factories and
 * hands the frame to the application; later calls reuse the frame's active document.
 */
#include "platform/DocTemplate.h"

#include "platform/Document.h"
#include "platform/DocumentApplication.h"
#include "platform/FrameWndEx.h"
#include "platform/View.h"

CSingleDocTemplate::CSingleDocTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_nIDResource(resourceId),
      m_NewDocument(std::move(document)),
      m_NewFrame(std::move(frame)),
      m_NewView(std::move(view)) {}

bool CSingleDocTemplate::CreateFrame() {
    DocumentApplication* app = m_pApplication;
    auto frame = m_NewFrame();
    frame->SetApplication(app);
    std::unique_ptr<CDocument> document = m_NewDocument();
    // Path names the document takes on are passed to the application's recent-file list.
    document->SetRecentFileListener([app](const QString& path) { app->AddToRecentFileList(path); });
    // When LoadFrame fails, the frame is destroyed on return and the application is given no main
    // window.
    if (!frame->LoadFrame(m_nIDResource, std::move(document), m_NewView())) return false;
    app->SetMainWnd(std::move(frame));
    return true;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path) {
    DocumentApplication* app = m_pApplication;
    if (!app) return nullptr;
    const bool created = app->GetMainWnd() == nullptr;
    if (created && !CreateFrame()) return nullptr;
    CFrameWndEx* frame = app->GetMainWnd();
    CDocument* document = frame->GetActiveDocument();

    if (path.isEmpty()) {
        document->OnNewDocument();
    } else {
        if (!document->OnOpenDocument(path)) {
            // A frame made just for this failed open is dropped again, while an existing frame
            // keeps its document.
            if (created) app->SetMainWnd(nullptr);
            return nullptr;
        }
        document->SetPathName(path);
    }
    document->UpdateAllViews();
    return document;
}
