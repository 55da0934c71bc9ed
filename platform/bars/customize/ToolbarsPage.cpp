/*
 * Lists the frame's toolbars with a check box each, and shows or hides a bar as its box is ticked.
 * Each list item carries its bar's dialog control id, through which the selection is mapped back
 * to a bar. New, Rename, Delete and Reset are enabled by whether user toolbars are allowed and
 * whether the selected bar is one. The buttons ask their questions in dialogs over the page's
 * window, then call the public create, rename and delete methods, which list the bars again after
 * a change.
 */
#include "platform/bars/customize/ToolbarsPage.h"

#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"
#include "platform/bars/ToolBar.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ToolbarsPage::ToolbarsPage(CFrameWndEx* frame) : m_pFrame(frame) {
    setObjectName(QStringLiteral("toolbarsPage"));
    m_pToolbarList = new QListWidget(this);
    m_pToolbarList->setObjectName(QStringLiteral("toolbarList"));
    // Reacts only to the user's edits, since Refresh blocks the list's signals while filling it.
    // The item's check state becomes the bar's visibility.
    connect(m_pToolbarList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (CMFCToolBar* bar = m_pFrame->FindToolBar(item->data(Qt::UserRole).toInt())) {
            bar->setVisible(item->checkState() == Qt::Checked);
        }
    });
    connect(m_pToolbarList, &QListWidget::currentRowChanged, this, [this] { RefreshButtons(); });

    m_pNew = new QPushButton(CustomizeText(kNewToolbar), this);
    m_pNew->setObjectName(QStringLiteral("newToolbar"));
    m_pRename = new QPushButton(CustomizeText(kRenameToolbar), this);
    m_pRename->setObjectName(QStringLiteral("renameToolbar"));
    m_pDelete = new QPushButton(CustomizeText(kDeleteToolbar), this);
    m_pDelete->setObjectName(QStringLiteral("deleteToolbar"));
    m_pReset = new QPushButton(CustomizeText(kResetToolbar), this);
    m_pReset->setObjectName(QStringLiteral("resetToolbar"));

    // The questions belong to the dialog, not to the page.
    connect(m_pNew, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(window(), CustomizeText(kNewToolbarTitle), CustomizeText(kToolbarNamePrompt),
                                                   QLineEdit::Normal, ProposedName(), &ok);
        // Whitespace around the name is trimmed, and a blank or cancelled answer makes nothing.
        if (ok && !name.trimmed().isEmpty()) CreateUserToolbar(name.trimmed());
    });
    connect(m_pRename, &QPushButton::clicked, this, [this] {
        CMFCToolBar* bar = SelectedToolbar();
        if (!bar) return;
        bool ok = false;
        const QString name = QInputDialog::getText(window(), CustomizeText(kRenameToolbarTitle), CustomizeText(kToolbarNamePrompt),
                                                   QLineEdit::Normal, bar->windowTitle(), &ok);
        if (ok && !name.trimmed().isEmpty()) RenameUserToolbar(bar, name.trimmed());
    });
    connect(m_pDelete, &QPushButton::clicked, this, [this] {
        CMFCToolBar* bar = SelectedToolbar();
        if (!bar) return;
        const auto answer =
            QMessageBox::question(window(), window()->windowTitle(), CustomizeText(kDeleteToolbarQuestion).arg(bar->windowTitle()));
        // Only the Yes answer deletes; any other answer leaves the bar.
        if (answer == QMessageBox::Yes) DeleteUserToolbar(bar);
    });
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        if (CMFCToolBar* bar = SelectedToolbar()) bar->ResetToDefault();
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_pNew, m_pRename, m_pDelete, m_pReset}) buttons->addWidget(button);
    buttons->addStretch();
    auto* label = new QLabel(CustomizeText(kToolbarsLabel), this);
    label->setBuddy(m_pToolbarList);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pToolbarList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    Refresh();
}

QString ToolbarsPage::ProposedName() const {
    int number = 1;
    // Tries the default title with 1, 2, … filled in while some bar already has that title; with
    // bars titled by 1 and 2 it offers 3. Once the number passes the frame's user toolbar limit,
    // the loop stops and that number is offered without a check.
    while (number <= m_pFrame->GetUserToolbarLimit() && std::ranges::any_of(m_pFrame->GetToolBars(), [&](CMFCToolBar* bar) {
               return bar->windowTitle() == CustomizeText(kDefaultToolbarName).arg(number);
           })) {
        ++number;
    }
    return CustomizeText(kDefaultToolbarName).arg(number);
}

void ToolbarsPage::EnableUserToolbars(bool enable) {
    m_bUserToolbars = enable;
    RefreshButtons();
}

void ToolbarsPage::Refresh() {
    // The selection is remembered by control id because clear deletes the items.
    const int selected = SelectedToolbar() ? SelectedToolbar()->GetDlgCtrlID() : 0;
    // The blocker keeps clear, setCheckState and setCurrentItem from reaching the itemChanged
    // handler, which would change the bars' visibility. It also keeps the buttons from being
    // refreshed once per row; they are refreshed once after unblocking.
    QSignalBlocker block(m_pToolbarList);
    m_pToolbarList->clear();
    for (CMFCToolBar* bar : m_pFrame->GetToolBars()) {
        // The menu bar always shows.
        if (!bar->toggleViewAction()->isVisible()) continue;
        auto* item = new QListWidgetItem(bar->windowTitle(), m_pToolbarList);
        item->setData(Qt::UserRole, bar->GetDlgCtrlID());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticked when the bar would show with the frame, so a bar counts as shown even while the
        // frame itself is hidden.
        item->setCheckState(bar->isVisibleTo(m_pFrame) || bar->isVisible() ? Qt::Checked : Qt::Unchecked);
        if (bar->GetDlgCtrlID() == selected) m_pToolbarList->setCurrentItem(item);
    }
    // When the remembered bar is gone, or nothing was chosen, the first row is chosen.
    if (!m_pToolbarList->currentItem() && m_pToolbarList->count() > 0) m_pToolbarList->setCurrentRow(0);
    block.unblock();
    RefreshButtons();
}

void ToolbarsPage::RefreshButtons() {
    CMFCToolBar* bar = SelectedToolbar();
    const bool user = m_pFrame->IsUserToolBar(bar);
    m_pNew->setEnabled(m_bUserToolbars);
    m_pRename->setEnabled(m_bUserToolbars && user);
    m_pDelete->setEnabled(m_bUserToolbars && user);
    // Reset applies only to a selected bar that is not a user toolbar and has default buttons to
    // go back to.
    m_pReset->setEnabled(bar && !user && !bar->GetDefaultButtons().empty());
}

CMFCToolBar* ToolbarsPage::SelectedToolbar() const {
    QListWidgetItem* item = m_pToolbarList->currentItem();
    return item ? m_pFrame->FindToolBar(item->data(Qt::UserRole).toInt()) : nullptr;
}

CMFCToolBar* ToolbarsPage::CreateUserToolbar(const QString& name) {
    if (!m_bUserToolbars) return nullptr;
    CMFCToolBar* bar = m_pFrame->OnToolbarCreateNew(name);
    Refresh();
    if (bar) {
        for (int row = 0; row < m_pToolbarList->count(); ++row) {
            // Choosing the new bar's row emits currentRowChanged, which refreshes the buttons for
            // it.
            if (m_pToolbarList->item(row)->data(Qt::UserRole).toInt() == bar->GetDlgCtrlID()) m_pToolbarList->setCurrentRow(row);
        }
    }
    return bar;
}

bool ToolbarsPage::RenameUserToolbar(CMFCToolBar* bar, const QString& name) {
    // A blank name is refused whether or not the caller trimmed it, and so is a bar that is not a
    // user toolbar.
    if (!m_bUserToolbars || !m_pFrame->IsUserToolBar(bar) || name.trimmed().isEmpty()) return false;
    bar->setWindowTitle(name);
    Refresh();
    return true;
}

bool ToolbarsPage::DeleteUserToolbar(CMFCToolBar* bar) {
    // When the frame refuses the deletion, the list is left as it was.
    if (!m_bUserToolbars || !m_pFrame->DeleteToolBar(bar)) return false;
    Refresh();
    return true;
}
