/*
 * Builds the customization dialog's five tabbed pages around one frame and forwards the dialog's
 * toolbar and shortcut operations to the Toolbars and Keyboard pages, which do the work. The
 * categories are collected once, in the constructor, and held by the dialog so that the Commands
 * and Keyboard pages can refer to them for as long as they exist. Constructing the dialog turns
 * toolbar customize mode on and destroying it turns it off again; because the dialog deletes
 * itself when closed, closing it is what ends customize mode.
 */
#include "platform/bars/ToolBarsCustomizeDialog.h"

#include "platform/FrameWndEx.h"
#include "platform/FrameworkTexts.h"
#include "platform/bars/customize/CustomizeText.h"
#include "platform/bars/ToolBar.h"
#include "platform/bars/customize/CommandsPage.h"
#include "platform/bars/customize/KeyboardPage.h"
#include "platform/bars/customize/MenuPage.h"
#include "platform/bars/customize/OptionsPage.h"
#include "platform/bars/customize/ToolbarsPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CMFCToolBarsCustomizeDialog::CMFCToolBarsCustomizeDialog(CFrameWndEx* frame, bool autoSetFromMenus, unsigned flags)
    : QDialog(frame) {
    // With this attribute, closing the dialog destroys it, and so runs the destructor that leaves
    // customize mode.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CustomizeText(kCustomizeTitle));
    if (flags & AFX_CUSTOMIZE_NOHELP) setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without autoSetFromMenus the categories stay empty, and the Commands and Keyboard pages list
    // no categories and no commands.
    if (autoSetFromMenus) m_Categories = CollectCommandCategories(*frame);

    m_pPages = new QTabWidget(this);
    // The pages' signal handlers keep a reference to m_Categories, so it is filled above, before
    // any page is made.
    m_pPages->addTab(new CommandsPage(frame, m_Categories), CustomizeText(kCommandsPage));
    m_pToolbars = new ToolbarsPage(frame);
    m_pPages->addTab(m_pToolbars, CustomizeText(kToolbarsPage));
    m_pKeyboard = new KeyboardPage(frame, m_Categories);
    m_pPages->addTab(m_pKeyboard, CustomizeText(kKeyboardPage));
    m_pPages->addTab(new MenuPage(frame), CustomizeText(kMenuPage));
    m_pPages->addTab(new OptionsPage(frame, flags), CustomizeText(kOptionsPage));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(CustomizeText(kCustomizeClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    // rejected is connected to close rather than reject, so the button goes through close() and,
    // with WA_DeleteOnClose, deletes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPages);
    layout->addWidget(buttons);
    resize(560, 420);
    // Set last, once every page exists; the destructor is the only place here that clears it.
    CMFCToolBar::SetCustomizeMode(true);
}

CMFCToolBarsCustomizeDialog::~CMFCToolBarsCustomizeDialog() { CMFCToolBar::SetCustomizeMode(false); }

// This and the methods below only forward to the page that owns the operation; the dialog keeps no
// toolbar or key state of its own.
void CMFCToolBarsCustomizeDialog::EnableUserDefinedToolbars(bool enable) { m_pToolbars->EnableUserToolbars(enable); }

bool CMFCToolBarsCustomizeDialog::Create() {
    // The Toolbars page is refreshed before the dialog is shown.
    m_pToolbars->Refresh();
    // Showing, raising and activating bring an already open dialog to the front; the result is
    // always true.
    show();
    raise();
    activateWindow();
    return true;
}

CMFCToolBar* CMFCToolBarsCustomizeDialog::CreateUserToolbar(const QString& name) {
    return m_pToolbars->CreateUserToolbar(name);
}

bool CMFCToolBarsCustomizeDialog::RenameUserToolbar(CMFCToolBar* bar, const QString& name) {
    return m_pToolbars->RenameUserToolbar(bar, name);
}

bool CMFCToolBarsCustomizeDialog::DeleteUserToolbar(CMFCToolBar* bar) { return m_pToolbars->DeleteUserToolbar(bar); }

bool CMFCToolBarsCustomizeDialog::AssignShortcut(int commandId, const QKeySequence& key) {
    return m_pKeyboard->AssignShortcut(commandId, key);
}

bool CMFCToolBarsCustomizeDialog::RemoveShortcut(int commandId, const QKeySequence& key) {
    return m_pKeyboard->RemoveShortcut(commandId, key);
}

void CMFCToolBarsCustomizeDialog::ResetAllShortcuts() { m_pKeyboard->ResetAllShortcuts(); }

int CMFCToolBarsCustomizeDialog::CommandOfShortcut(const QKeySequence& key) const {
    return m_pKeyboard->CommandOfShortcut(key);
}
