/*
 * Hosts a QPrintPreviewWidget under a toolbar whose buttons carry preview command ids. On each
 * paintRequested, the view is asked to prepare and then print into the preview's printer. Each
 * time the preview reports a change, the next, previous and page-mode buttons are refreshed from
 * it. Print and Close only call the callbacks given to the constructor.
 */
#include "platform/PrintPreviewPane.h"

#include "platform/CommandRouter.h"
#include "platform/FrameworkTexts.h"
#include "platform/ResourceLookup.h"
#include "platform/StandardIds.h"
#include "platform/View.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

PrintPreviewPane::PrintPreviewPane(CView* view, std::function<void()> onClose, std::function<void()> onPrint,
                                   QWidget* parent)
    : QWidget(parent), m_pView(view), m_pBar(new QToolBar(this)), m_pPreview(new QPrintPreviewWidget(&m_Printer, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pBar);
    layout->addWidget(m_pPreview, 1);

    // The tooltip is the second line of the command's string resource, after the newline.
    auto tooltipOf = [](int id) { return TooltipPart(LoadResourceString(id)); };
    AddButton(AFX_ID_PREVIEW_PRINT, tooltipOf(AFX_ID_PREVIEW_PRINT), std::move(onPrint));
    AddButton(AFX_ID_PREVIEW_NEXT, tooltipOf(AFX_ID_PREVIEW_NEXT),
              [this] { m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1); });
    AddButton(AFX_ID_PREVIEW_PREV, tooltipOf(AFX_ID_PREVIEW_PREV),
              [this] { m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1); });
    AddButton(AFX_ID_PREVIEW_NUMPAGE, QString::fromUtf8(kTwoPagesLabel), [this] {
        m_bTwoPages = !m_bTwoPages;
        m_pPreview->setViewMode(m_bTwoPages ? QPrintPreviewWidget::FacingPagesView
                                            : QPrintPreviewWidget::SinglePageView);
    });
    AddButton(AFX_ID_PREVIEW_ZOOMIN, tooltipOf(AFX_ID_PREVIEW_ZOOMIN), [this] { m_pPreview->zoomIn(); });
    AddButton(AFX_ID_PREVIEW_ZOOMOUT, tooltipOf(AFX_ID_PREVIEW_ZOOMOUT), [this] { m_pPreview->zoomOut(); });
    QAction* close = AddButton(AFX_ID_PREVIEW_CLOSE, tooltipOf(AFX_ID_PREVIEW_CLOSE), std::move(onClose));
    // Escape anywhere in the preview closes it, like the Close button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works while focus is anywhere in the pane or its children, not only on the pane
    // itself.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, close, &QAction::trigger);

    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        CPrintInfo info;
        info.m_pPrinter = printer;
        info.m_bPreview = true;
        // When OnPreparePrinting returns false, nothing is drawn into the preview.
        if (m_pView->OnPreparePrinting(&info)) m_pView->PrintPages(*printer, info);
    });
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateButtons(); });
}

QAction* PrintPreviewPane::AddButton(int id, const QString& label, std::function<void()> handler) {
    QAction* action = m_pBar->addAction(label);
    CommandRouter::SetCommandId(action, id);
    action->setStatusTip(PromptPart(LoadResourceString(id)));
    // Every & is stripped, so a label such as "Zoom &In" gives the tooltip "Zoom In".
    action->setToolTip(QString(label).remove(u'&'));
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
}

QAction* PrintPreviewPane::BarAction(int id) const {
    for (QAction* action : m_pBar->actions()) {
        if (CommandRouter::CommandId(action) == id) return action;
    }
    return nullptr;
}

void PrintPreviewPane::UpdateButtons() {
    const int page = m_pPreview->currentPage();
    // Pages count from 1: with 3 pages, Next is disabled on page 3 and Previous on page 1. The
    // constructor adds all three ids, so BarAction finds each of them here.
    BarAction(AFX_ID_PREVIEW_NEXT)->setEnabled(page < m_pPreview->pageCount());
    BarAction(AFX_ID_PREVIEW_PREV)->setEnabled(page > 1);
    // The button names the mode it switches to, not the mode currently shown.
    BarAction(AFX_ID_PREVIEW_NUMPAGE)->setText(QString::fromUtf8(m_bTwoPages ? kOnePageLabel : kTwoPagesLabel));
}
