/*
 * Each DDX_ function first looks up its control through PrepareCtrl or PrepareEditCtrl, which
 * records it as the target of a later failure. It then writes the member into the control, or
 * reads the control's text and checks it. Fail reports the error, returns the user to that control
 * and throws DataExchangeFailure, ending the pass. A missing or wrong-typed control throws
 * std::logic_error instead.
 */
#include "platform/dialog/DataExchange.h"

#include "platform/dialog/DataExchangeMessages.h"
#include "platform/dialog/DialogItems.h"
#include "platform/MessageBoxes.h"
#include "format/PrintfFormat.h"
#include "platform/dialog/ScanfNumbers.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// How much of a box's text the integer and the real conversions look at.
constexpr int kIntegerTextLength = 63;
constexpr int kRealTextLength = 399;

// left takes at most length characters, such as the first 63 of a 100-character text; shorter text
// is taken whole.
std::string LeadingText(const QLineEdit& edit, int length) { return edit.text().left(length).toStdString(); }

}  // namespace

CDataExchange::CDataExchange(QDialog* window, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pWindow(window) {}

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = m_pWindow != nullptr ? FindDialogItem(*m_pWindow, id) : nullptr;
    if (control == nullptr) throw std::logic_error("dialog has no control " + std::to_string(id));
    m_pLastControl = control;
    // Reset for each control, so a later failure selects text only when the last control was an
    // edit box.
    m_bEditLastControl = false;
    return control;
}

QLineEdit* CDataExchange::PrepareEditCtrl(int id) {
    auto* edit = qobject_cast<QLineEdit*>(PrepareCtrl(id));
    if (edit == nullptr) throw std::logic_error("control " + std::to_string(id) + " is not an edit box");
    // Set only after the qobject_cast succeeded, which is what lets Fail treat the control as a
    // QLineEdit.
    m_bEditLastControl = true;
    return edit;
}

void CDataExchange::Fail(const QString& message) {
    ShowMessageBox(m_pWindow, message, QMessageBox::Warning);
    // The user goes on in the dialog, whatever window the system activates after the box.
    m_pWindow->activateWindow();
    if (m_pLastControl != nullptr) {
        m_pLastControl->setFocus();
        if (m_bEditLastControl) static_cast<QLineEdit*>(m_pLastControl)->selectAll();
    }
    throw DataExchangeFailure{};
}

void DDX_Text(CDataExchange* pDX, int id, std::int32_t& value) {
    QLineEdit* edit = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        edit->setText(QString::fromStdString(FormatPrintf("%d", value)));
        return;
    }
    const auto scanned = ScanDecimalInt(LeadingText(*edit, kIntegerTextLength));
    if (!scanned) pDX->Fail(DataExchangeMessage(kParseIntegerMessageId));
    // Fail throws, so this line runs only when the scan succeeded, and on failure the member keeps
    // its old value.
    value = *scanned;
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    QLineEdit* edit = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        // Fifteen significant digits with trailing zeros dropped: 0.1 shows as "0.1" and 1e20 as
        // "1e+20".
        edit->setText(QString::fromStdString(FormatPrintf("%.*g", 15, value)));
        return;
    }
    const auto scanned = ScanReal(LeadingText(*edit, kRealTextLength));
    // Infinity and NaN are no value a run (or the command-line tool) can use.
    if (!scanned || !std::isfinite(*scanned)) pDX->Fail(DataExchangeMessage(kParseRealMessageId));
    value = *scanned;
}

void DDX_Check(CDataExchange* pDX, int id, std::int32_t& value) {
    auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(id));
    if (box == nullptr) throw std::logic_error("control " + std::to_string(id) + " is not a check box");
    if (!pDX->m_bSaveAndValidate) {
        // Any nonzero value ticks the box, so 2 comes back as 1 when read out.
        box->setChecked(value != 0);
        return;
    }
    value = box->isChecked() ? 1 : 0;
}

void DDV_MinMaxInt(CDataExchange* pDX, std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
    if (!pDX->m_bSaveAndValidate) return;
    // Fail points at the control last prepared, so this must follow the DDX_Text of the same box.
    // With the range 1 to 10, 0 fails and 10 passes.
    if (value < minimum || value > maximum) pDX->Fail(IntegerRangeMessage(minimum, maximum));
}
