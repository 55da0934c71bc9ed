#pragma once

#include "platform/dialog/DialogTemplate.h"

class CDataExchange;
class QDialog;
class QWidget;

// The results of DoModal.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// A modal dialog built from its template. The window exists only while DoModal runs: it is
// created with its controls, filled by DoDataExchange, centred over its owner, with the focus
// on the first tab stop. OK (also Enter) reads the controls back and closes the dialog only
// when every value passes; Cancel, Escape and the close box close it with IDCANCEL.
class CDialogEx {
public:
    CDialogEx(const DialogTemplate& dialogTemplate, QWidget* owner);
    virtual ~CDialogEx();
    CDialogEx(const CDialogEx&) = delete;
    CDialogEx& operator=(const CDialogEx&) = delete;

    int DoModal();

    // Runs DoDataExchange in one direction; false when a value was refused (already reported).
    bool UpdateData(bool saveAndValidate = true);

    // While the dialog is open: its window and its controls by id (nullptr for an unknown id).
    QDialog* Window() const;
    QWidget* GetDlgItem(int id) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    class DialogWindow;
    void OnOK();
    void OnCancel();

    const DialogTemplate& m_Template;
    QWidget* m_pOwner;
    DialogWindow* m_pWindow = nullptr;
};
