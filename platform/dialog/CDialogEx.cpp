/*
 * Runs a modal dialog built from a template. DoModal makes a stack-local window of fixed size,
 * measured in dialog units of the template's font. It creates the controls in template order,
 * fills them through UpdateData(false) and runs the event loop. Every way of closing goes through
 * the window's accept and reject overrides to OnOK and OnCancel, which end the loop with IDOK or
 * IDCANCEL. OnOK first reads the controls back and keeps the dialog open when a value is refused.
 * m_pWindow points at the window only while DoModal runs.
 */
#include "platform/dialog/CDialogEx.h"

#include "platform/dialog/DataExchange.h"
#include "platform/dialog/DialogItems.h"
#include "platform/dialog/DialogUnits.h"
#include "platform/ResourceLookup.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The window of an open dialog: OK, Enter, Cancel, Escape and the close box all arrive as
// accept() or reject(), which the dialog object decides on.
class CDialogEx::DialogWindow : public QDialog {
public:
    DialogWindow(CDialogEx& dialog, QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
          m_Dialog(dialog) {}

    // accept is virtual, so the OK button's connection to QDialog::accept also lands here. A
    // failed validation therefore keeps the window open instead of closing it.
    void accept() override { m_Dialog.OnOK(); }
    void reject() override { m_Dialog.OnCancel(); }

private:
    CDialogEx& m_Dialog;
};

namespace {

QWidget* CreateControl(const DialogControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
        case DialogControlKind::DefaultPushButton:
        case DialogControlKind::PushButton: {
            auto* button = new QPushButton(text, parent);
            // The default button is the one Enter presses.
            button->setDefault(control.kind == DialogControlKind::DefaultPushButton);
            return button;
        }
        case DialogControlKind::StaticText: {
            auto* label = new QLabel(text, parent);
            // Template text is shown as written, never read as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            return label;
        }
        case DialogControlKind::EditBox: return new QLineEdit(parent);
        case DialogControlKind::AutoCheckBox: return new QCheckBox(text, parent);
        case DialogControlKind::Icon: {
            // The icon keeps its own size; the control's box only places it.
            auto* label = new QLabel(parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The control's text holds the icon's resource number.
            label->setPixmap(LoadIconResource(text.toInt()).pixmap(32, 32));
            return label;
        }
    }
    return nullptr;
}

// The controls in template order, which is also the tab order; gives the first tab stop.
QWidget* CreateControls(std::span<const DialogControlTemplate> controls, const DialogBaseUnits& units,
                        QDialog& window) {
    QWidget* previousTabStop = nullptr;
    QWidget* firstTabStop = nullptr;
    for (const DialogControlTemplate& control : controls) {
        QWidget* widget = CreateControl(control, &window);
        // Set on each control, not only inherited: a style sheet over the owner (the frame's
        // look) would give the controls the application's font again, and the texts placed in
        // dialog units would no longer fit their gaps.
        widget->setFont(window.font());
        widget->setGeometry(DialogUnitsToPixels(units, control.x, control.y, control.cx, control.cy));
        // An id of -1 marks a control that is left without an id.
        if (control.id != -1) SetDialogItemId(*widget, control.id);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (control.id == IDOK) QObject::connect(button, &QPushButton::clicked, &window, &QDialog::accept);
            if (control.id == IDCANCEL) QObject::connect(button, &QPushButton::clicked, &window, &QDialog::reject);
        }
        // Controls that are not tab stops take no focus at all, and the others are chained by
        // setTabOrder in template order.
        if (!IsTabStop(control.kind)) {
            widget->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
        if (firstTabStop == nullptr) firstTabStop = widget;
        previousTabStop = widget;
    }
    return firstTabStop;
}

}  // namespace

CDialogEx::CDialogEx(const DialogTemplate& dialogTemplate, QWidget* owner)
    : m_Template(dialogTemplate), m_pOwner(owner) {}

CDialogEx::~CDialogEx() = default;

void CDialogEx::DoDataExchange(CDataExchange*) {}

int CDialogEx::DoModal() {
    DialogWindow window(*this, m_pOwner);
    window.setModal(true);
    window.setWindowTitle(QString::fromUtf8(m_Template.caption));
    const QFont font = DialogFont(m_Template.fontFace, m_Template.fontPointSize);
    window.setFont(font);
    const DialogBaseUnits units = BaseUnitsOf(font);
    // The template's width and height are in dialog units, and the window cannot be resized.
    window.setFixedSize(DialogUnitsToPixels(units, 0, 0, m_Template.cx, m_Template.cy).size());
    QWidget* firstTabStop = CreateControls(m_Template.controls, units, window);

    m_pWindow = &window;
    // Clears m_pWindow whenever DoModal leaves, also through an exception, so Window and
    // GetDlgItem give nullptr once the stack window is gone.
    struct ClearWindow {
        CDialogEx& dialog;
        ~ClearWindow() { dialog.m_pWindow = nullptr; }
    } clearWindow{*this};
    // The controls are filled from the dialog's members before the window shows.
    UpdateData(false);
    if (firstTabStop != nullptr) firstTabStop->setFocus();
    // exec returns the code passed to done: IDOK (1) or IDCANCEL (2).
    return window.exec();
}

bool CDialogEx::UpdateData(bool saveAndValidate) {
    // Outside DoModal m_pWindow is null, so any control lookup throws std::logic_error, which is
    // not caught here.
    CDataExchange exchange(m_pWindow, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const DataExchangeFailure&) {
        return false;
    }
    return true;
}

QDialog* CDialogEx::Window() const { return m_pWindow; }

QWidget* CDialogEx::GetDlgItem(int id) const {
    if (m_pWindow == nullptr) return nullptr;
    return FindDialogItem(*m_pWindow, id);
}

void CDialogEx::OnOK() {
    // On false the window stays open, with the focus on the failing control.
    if (UpdateData(true)) m_pWindow->done(IDOK);
}

void CDialogEx::OnCancel() { m_pWindow->done(IDCANCEL); }
