#pragma once

#include <QPrinter>
#include <QWidget>

#include <functional>

class CView;
class QAction;
class QPrintPreviewWidget;
class QToolBar;

// The print preview that takes the view's place in the frame: the pages, drawn by the view's
// printing, under a bar with print, next and previous page, one or two pages, zoom in, zoom
// out and close. Close (also Escape) and Print end the preview through the callbacks.
class PrintPreviewPane : public QWidget {
    Q_OBJECT

public:
    PrintPreviewPane(CView* view, std::function<void()> onClose, std::function<void()> onPrint,
                     QWidget* parent = nullptr);

    QPrintPreviewWidget* Preview() const { return m_pPreview; }
    const QPrinter& Printer() const { return m_Printer; }
    // The bar's action carrying a preview command id (AFX_ID_PREVIEW_...), or nullptr.
    QAction* BarAction(int id) const;

private:
    QAction* AddButton(int id, const QString& label, std::function<void()> handler);
    void UpdateButtons();

    CView* m_pView;
    QPrinter m_Printer;
    QToolBar* m_pBar;
    QPrintPreviewWidget* m_pPreview;
    bool m_bTwoPages = false;
};
