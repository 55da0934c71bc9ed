/*
 * Implements the view's event hooks and its printing on top of Qt's widget events. Screen paints
 * and printed pages both wrap a QPainter in a CDC and call OnDraw, so a derived view draws the
 * same way for both. A print command builds a QPrinter from the application's printer settings.
 * PrintTo then runs OnPreparePrinting and PrintPages, and on failure shows a warning that names
 * the printer the user asked for. The preview is handed to the frame.
 */
#include "platform/View.h"

#include "platform/FrameApplication.h"
#include "platform/FrameworkTexts.h"
#include "platform/MessageBoxes.h"
#include "platform/PrintFailure.h"
#include "platform/ViewFrame.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

// The base role with autofill erases the background before every paintEvent; StrongFocus lets the
// view take the keyboard by click or tab so its key hooks fire.
CView::CView(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // PrintPages passes true here instead of false, so the flag is what tells a printed page from
    // a screen paint; the size is the widget's own.
    CDC dc(painter, size(), false);
    OnDraw(&dc);
}

void CView::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 asks for the context menu like the Menu key, which Qt reports by itself.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // (-1, -1) is the keyboard marker that OnContextMenu overrides receive; returning keeps
        // the key from reaching QWidget.
        OnContextMenu(this, QPoint(-1, -1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void CView::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
    // X11 reports a held key as release/press pairs; only the final release counts.
    if (event->isAutoRepeat()) return;
    // The modifiers are those of the release, so a key let go while Alt is down is dropped.
    if (event->modifiers() & Qt::AltModifier) return;
    OnKeyUp(event->key());
}

void CView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the right button is taken here; every other button goes on to QWidget.
    if (event->button() == Qt::RightButton) {
        OnRButtonUp(event->position().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's context menu comes from the button release (OnRButtonUp); Qt's own
    // mouse-reason event would show the menu a second time.
    if (event->reason() == QContextMenuEvent::Keyboard) OnContextMenu(this, QPoint(-1, -1));
    // Accepted for both reasons, so a mouse-reason event does not travel on to the parent widget.
    event->accept();
}

// The release gives client coordinates; OnContextMenu takes screen coordinates.
void CView::OnRButtonUp(QPoint point) { OnContextMenu(this, mapToGlobal(point)); }

bool CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

bool CView::DoPreparePrinting(CPrintInfo* pInfo) {
    // Direct printing and preview skip the dialog and use the page range already in pInfo.
    if (pInfo->m_bDirect || pInfo->m_bPreview) return true;
    QPrintDialog dialog(pInfo->m_pPrinter, this);
    dialog.setMinMax(pInfo->m_nMinPage, pInfo->m_nMaxPage);
    // A rejected dialog gives false, which PrintTo treats as a cancel, not a failure.
    return dialog.exec() == QDialog::Accepted;
}

bool CView::PrintPages(QPrinter& printer, CPrintInfo& info) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The paint rectangle in device pixels at the printer's resolution sizes the CDC, so OnDraw
    // lays out against the printable area.
    CDC dc(painter, printer.pageLayout().paintRectPixels(printer.resolution()).size(), true);
    OnBeginPrinting(&dc, &info);
    // With m_nMinPage 1 and m_nMaxPage 3, newPage runs before pages 2 and 3 only, so no blank page
    // leads; m_nCurPage tells OnDraw which page it draws.
    for (int page = info.m_nMinPage; page <= info.m_nMaxPage; ++page) {
        if (page > info.m_nMinPage) printer.newPage();
        info.m_nCurPage = page;
        OnDraw(&dc);
    }
    OnEndPrinting(&dc, &info);
    // end() reports whether the job finished, so a failure at the very end also counts.
    return painter.end();
}

bool CView::PrintTo(QPrinter& printer, bool direct) {
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bDirect = direct;
    // Cleared before the dialog, so a cancelled job leaves the flag false.
    m_bLastPrintFailed = false;
    if (!OnPreparePrinting(&info)) return false;
    if (!PrintPages(printer, info)) {
        m_bLastPrintFailed = true;
        // The name the user gave, which a printer the system does not know forgets.
        const FrameApplication* app = ApplicationOfFrame();
        // Example: the command line named a printer the system lacks; the QPrinter has lost that
        // name, so the requested one is shown instead.
        const QString requested = app && !app->GetRequestedPrinter().isEmpty() ? app->GetRequestedPrinter()
                                                                              : printer.printerName();
        ShowMessageBox(this, PrintFailureMessage(requested), QMessageBox::Warning);
        return false;
    }
    return true;
}

namespace {

// A fresh printer with the printer and page that the printer setup chose.
void ApplyPrinterSettings(QPrinter& printer, FrameApplication* app) {
    // Without an application the printer keeps Qt's defaults; an empty stored name keeps the
    // default printer instead of clearing it.
    if (!app) return;
    const QPrinter& settings = app->GetPrinterSettings();
    if (!settings.printerName().isEmpty()) printer.setPrinterName(settings.printerName());
    printer.setPageLayout(settings.pageLayout());
}

}  // namespace

FrameApplication* CView::ApplicationOfFrame() const { return m_pFrame ? m_pFrame->Application() : nullptr; }

void CView::OnFilePrint() {
    QPrinter printer;
    ApplyPrinterSettings(printer, ApplicationOfFrame());
    PrintTo(printer, false);
}

void CView::OnFilePrintDirect() {
    QPrinter printer;
    ApplyPrinterSettings(printer, ApplicationOfFrame());
    PrintTo(printer, true);
}

void CView::OnFilePrintPreview() {
    // Also reported when no frame has been attached to the view.
    if (!m_pFrame || !m_pFrame->ShowPrintPreview(this)) {
        ShowMessageBox(this, QString::fromUtf8(kCommandFailedMessage), QMessageBox::Warning);
    }
}
