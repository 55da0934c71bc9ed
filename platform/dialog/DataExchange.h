#pragma once

#include <QString>

#include <cstdint>

class QDialog;
class QLineEdit;
class QWidget;

// One pass of a dialog's DoDataExchange: into the controls when the dialog opens, or out of
// them, with validation, when the user presses OK. The first failure shows its message, puts
// the focus back on the failing box with its whole text selected, and ends the pass.
class CDataExchange {
public:
    // The controls are those of the dialog's window (nullptr while the dialog is not open: every
    // control is then unknown).
    CDataExchange(QDialog* window, bool saveAndValidate);

    const bool m_bSaveAndValidate;

    // The control a following failure points at; throws std::logic_error for an id that the
    // dialog does not have (or that is not an edit box, for PrepareEditCtrl).
    QLineEdit* PrepareEditCtrl(int id);
    QWidget* PrepareCtrl(int id);

    // Shows the message in a warning box, then fails.
    [[noreturn]] void Fail(const QString& message);

private:
    QDialog* m_pWindow;
    QWidget* m_pLastControl = nullptr;
    bool m_bEditLastControl = false;
};

// Thrown by CDataExchange::Fail and caught by CDialogEx::UpdateData.
struct DataExchangeFailure {};

// Edit box text <-> number: "%d" and "%.*g" with 15 digits into the box; out of it the first
// 63 (integer) or 399 (real) characters read as by scanf's "%d" or "%lf" (see ScanfNumbers.h);
// a real that reads as infinity or NaN is refused like text that is no number.
void DDX_Text(CDataExchange* pDX, int id, std::int32_t& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);

// Check box <-> 1 when ticked, 0 when clear.
void DDX_Check(CDataExchange* pDX, int id, std::int32_t& value);

// After the DDX_Text of an integer: its inclusive range, when reading out of the controls.
void DDV_MinMaxInt(CDataExchange* pDX, std::int32_t value, std::int32_t minimum, std::int32_t maximum);
