#pragma once

#include "CmdTarget.h"
#include "CommandActions.h"
#include "CommandRouter.h"

#include <QMainWindow>

#include <memory>

class CDocument;
class CView;
class PrintPreviewPane;
class QStackedWidget;

// The main window of the single-document program: menu bar and accelerators from the frame's
// resources, the view in the client area, the title made of the document's title and the
// program's, and the one command router (view, document, frame, application).
class CFrameWndEx : public QMainWindow, public CCmdTarget {
public:
    CFrameWndEx();
    ~CFrameWndEx() override;

    // Builds the window from menu, accelerator table and string resourceId, with view showing
    // document. The application's state pre-load hook runs first.
    bool LoadFrame(int resourceId, std::unique_ptr<CDocument> document, CView* view);

    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const { return m_pDocument.get(); }
    const CommandRouter& Router() const { return m_Router; }
    // The one action of each command: menus, accelerators, context menus and bars share them.
    CommandActions& Actions() { return *m_pActions; }

    // Replaces the client area and the bars with the print preview of view until it is
    // closed; false when the preview cannot be started.
    bool ShowPrintPreview(CView* view);
    void ClosePrintPreview();
    PrintPreviewPane* GetPrintPreview() const { return m_pPreview; }

    void OnUpdateFrameTitle();

protected:
    // Called by LoadFrame once the menu bar and the view are in place: the place for bars.
    virtual bool OnCreate() { return true; }

private:
    // The File menu's recent-file entry grows into all four entries, shown as the list fills.
    void AddRecentFileEntries();

    CommandRouter m_Router;
    CommandActions* m_pActions;  // a child of the window
    QString m_strTitle;
    std::unique_ptr<CDocument> m_pDocument;
    QStackedWidget* m_pClientArea = nullptr;
    CView* m_pView = nullptr;
    PrintPreviewPane* m_pPreview = nullptr;
    QList<QWidget*> m_HiddenForPreview;
};
