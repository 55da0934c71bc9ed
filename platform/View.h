#pragma once

#include "platform/CmdTarget.h"
#include "platform/DC.h"
#include "platform/PrintInfo.h"

#include <QPoint>
#include <QWidget>

class CDocument;
class FrameApplication;
class QPrinter;
class ViewFrame;

// The window of a document inside the frame. Every screen paint, printed page and preview page
// is drawn by OnDraw; the background is erased in the window colour before a screen paint.
// Keys, the right button and the context menu arrive as the On... hooks, the way the system
// reports them: a key once when it is finally released (not for each autorepeat), never while
// Alt is held (that is a system key); the context menu from the keyboard (the Menu key or
// Shift+F10) with (-1, -1).
class CView : public QWidget, public CCmdTarget {
    Q_OBJECT

public:
    explicit CView(QWidget* parent = nullptr);

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* document) { m_pDocument = document; }
    // The frame the view is shown in, which hands itself over with the document (null: none).
    ViewFrame* GetFrame() const { return m_pFrame; }
    void SetFrame(ViewFrame* frame) { m_pFrame = frame; }

    // The print commands: with the print dialog, straight to the default printer, and the
    // print preview in the frame. A failure to start is reported to the user.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // A whole print job on the given printer; direct skips the print dialog. False when the
    // user cancelled or printing could not start.
    bool PrintTo(QPrinter& printer, bool direct);
    // True when the last print job could not be started or finished (a cancelled one did not
    // fail).
    bool LastPrintFailed() const { return m_bLastPrintFailed; }
    // Draws the pages of a prepared job on the printer (also the preview's pages).
    bool PrintPages(QPrinter& printer, CPrintInfo& info);

    virtual bool OnPreparePrinting(CPrintInfo* pInfo);

    // The document was replaced (New, Open): the view shows it afresh. The default repaints.
    virtual void OnUpdate() { update(); }

protected:
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    virtual void OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    // Print dialog unless printing directly or previewing.
    bool DoPreparePrinting(CPrintInfo* pInfo);

    virtual void OnKeyUp(int /*key*/) {}
    // The right button released at point (client coordinates). The default asks for the
    // context menu there.
    virtual void OnRButtonUp(QPoint point);
    // point is in screen coordinates, or (-1, -1) when asked for from the keyboard.
    virtual void OnContextMenu(QWidget* /*pWnd*/, QPoint /*point*/) {}

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The application of the frame (its printer settings), or null.
    FrameApplication* ApplicationOfFrame() const;

    CDocument* m_pDocument = nullptr;
    ViewFrame* m_pFrame = nullptr;
    bool m_bLastPrintFailed = false;
};
