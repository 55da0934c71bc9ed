/*
 * Builds the Commands page: a category list that refills a draggable command list, and a label
 * showing the current command's status tip. A command dragged out of the list carries
 * toolbar-button MIME data with bar 0 and index -1, which the list itself refuses. The list
 * accepts only drags whose bar is nonzero, that is buttons already on a toolbar, and removes the
 * dropped button from its bar once the drop has returned.
 */
#include "platform/bars/customize/CommandsPage.h"

#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"
#include "platform/bars/ToolBar.h"

#include <QAction>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>

namespace {

// The command list: its items drag onto toolbars as new buttons, and a toolbar button dropped
// on it leaves its bar.
class CommandList : public QListWidget {
    Q_OBJECT

public:
    explicit CommandList(CFrameWndEx* frame) : m_pFrame(frame) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        // Copy by default: a command dragged onto a toolbar stays in this list.
        setDefaultDropAction(Qt::CopyAction);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    QStringList mimeTypes() const override { return {CMFCToolBar::ButtonMimeType()}; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        if (items.isEmpty()) return nullptr;
        // Only the first item is used; with single selection there is at most one.
        return CMFCToolBar::CreateButtonMimeData(items.front()->data(Qt::UserRole).toInt(), 0, -1);
    }
    // The drag is forced to copy whatever actions are offered, so QListWidget never removes the
    // dragged item after a move.
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptFromBar(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptFromBar(event); }
    void dropEvent(QDropEvent* event) override {
        int command = 0, bar = 0, index = -1;
        // Data that does not parse, or has bar 0 as a drag from this list does, is ignored.
        if (!CMFCToolBar::ReadButtonMimeData(event->mimeData(), command, bar, index) || bar == 0) return;
        // Accepted as a move so the source treats the button as gone; QListWidget's own drop
        // handling is not called, so the list gains no item.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // FindToolBar may give null and the bar may be deleted before the queued call runs; the
        // QPointer covers both.
        QPointer<CMFCToolBar> source = m_pFrame->FindToolBar(bar);
        // Removal is queued so the source bar's button is not removed while the drag started from
        // that bar is still running.
        QMetaObject::invokeMethod(this, [source, index] {
            if (source) source->RemoveButton(index);
        }, Qt::QueuedConnection);
    }

private:
    // Shared by enter and move, with the same bar != 0 test as dropEvent, so the cursor shows a
    // drop only where dropEvent would act.
    void AcceptFromBar(QDragMoveEvent* event) {
        int command = 0, bar = 0, index = -1;
        if (CMFCToolBar::ReadButtonMimeData(event->mimeData(), command, bar, index) && bar != 0) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

    CFrameWndEx* m_pFrame;
};

}  // namespace

CommandsPage::CommandsPage(CFrameWndEx* frame, const std::vector<CommandCategory>& categories) {
    setObjectName(QStringLiteral("commandsPage"));
    auto* categoryList = new QListWidget(this);
    categoryList->setObjectName(QStringLiteral("categoryList"));
    for (const CommandCategory& category : categories) categoryList->addItem(category.name);
    auto* commandList = new CommandList(frame);
    // CommandList's constructor takes no parent, so the page is made its parent here.
    commandList->setParent(this);
    commandList->setObjectName(QStringLiteral("commandList"));
    auto* description = new QLabel(this);
    description->setWordWrap(true);
    // The dialog that holds the categories outlives its pages.
    connect(categoryList, &QListWidget::currentRowChanged, this,
            [frame, &categories, commandList](int row) { FillCommandList(commandList, *frame, categories, row); });
    // item is null when a category change clears the list, leaving the label with no tip.
    connect(commandList, &QListWidget::currentItemChanged, this, [frame, description](QListWidgetItem* item) {
        const QString tip = item ? frame->GetCommandAction(item->data(Qt::UserRole).toInt())->statusTip() : QString();
        description->setText(CustomizeText(kDescriptionLabel) + u' ' + tip);
    });
    // Changing the row from none to 0 emits currentRowChanged, which fills the command list for
    // the first category; with no categories both lists stay empty.
    if (!categories.empty()) categoryList->setCurrentRow(0);

    auto* hint = new QLabel(CustomizeText(kCommandsHint), this);
    hint->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    auto* categoriesLabel = new QLabel(CustomizeText(kCategoriesLabel), this);
    categoriesLabel->setBuddy(categoryList);
    auto* commandsLabel = new QLabel(CustomizeText(kCommandsLabel), this);
    commandsLabel->setBuddy(commandList);
    grid->addWidget(hint, 0, 0, 1, 2);
    grid->addWidget(categoriesLabel, 1, 0);
    grid->addWidget(commandsLabel, 1, 1);
    grid->addWidget(categoryList, 2, 0);
    grid->addWidget(commandList, 2, 1);
    grid->addWidget(description, 3, 0, 1, 2);
    // The command column gets twice the stretch of the category column.
    grid->setColumnStretch(1, 2);
}

#include "CommandsPage.moc"
