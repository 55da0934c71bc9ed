#include "app/dialogs/CDlgSetting.h"

#include "platform/dialog/DataExchange.h"
#include "core/ParameterLimits.h"
#include "res/dialogs/SettingDialogTemplate.h"
#include "core/SimulationParameters.h"

#include <QString>

namespace {

int ControlOf(ParameterField field) {
    for (const SettingParameterControl& control : kSettingParameterControls) {
        if (control.parameter == Parameter(field).name) return control.id;
    }
    return IDC_NX;  // every parameter has its control (SettingDialogTest checks)
}

}  // namespace

// The members start from the defaults, so that a dialog shown without them set shows sane values.
CDlgSetting::CDlgSetting(QWidget* owner) : CDialogEx(kSettingDialogTemplate, owner) {
    CopyParameters(SimulationParameters{}, *this);
}

void CDlgSetting::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NX, m_Nx);
    DDV_MinMaxInt(pDX, m_Nx, 10, 2000);
    DDX_Text(pDX, IDC_NY, m_Ny);
    DDV_MinMaxInt(pDX, m_Ny, 10, 2000);
    DDX_Text(pDX, IDC_DX, m_Dx);
    DDV_MinMaxInt(pDX, m_Dx, 1, 80);
    DDX_Text(pDX, IDC_DY, m_Dy);
    DDV_MinMaxInt(pDX, m_Dy, 1, 80);
    DDX_Text(pDX, IDC_XCHOL, m_Xchol);
    DDX_Check(pDX, IDC_DISPLAY_IMAGE, m_bDisplayImage);
    DDX_Text(pDX, IDC_XCRIT, m_Xcrit);
    DDX_Text(pDX, IDC_VLD_DPPC, m_VLdDPPC);
    DDX_Text(pDX, IDC_VLO_DPPC, m_VLoDPPC);
    DDX_Text(pDX, IDC_VLD_CHOL, m_VLdChol);
    DDX_Text(pDX, IDC_VLO_CHOL, m_VLoChol);

    // The ranges above still let through values a run cannot use (a probe window wider than
    // the halo of a small lattice, cholesterol that cannot be placed); refuse those here too.
    if (!pDX->m_bSaveAndValidate) return;
    SimulationParameters p;
    CopyParameters(*this, p);
    if (const auto problem = FindParameterProblem(p)) {
        pDX->PrepareEditCtrl(ControlOf(problem->field));
        pDX->Fail(QString::fromStdString(problem->message));
    }
}
