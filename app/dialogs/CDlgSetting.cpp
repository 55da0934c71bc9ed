#include "CDlgSetting.h"

#include "DataExchange.h"
#include "ParameterLimits.h"
#include "SettingDialogTemplate.h"
#include "SimulationParameters.h"

#include <QString>

namespace {

int ControlOf(ParameterField field) {
    switch (field) {
        case ParameterField::Nx: return IDC_NX;
        case ParameterField::Ny: return IDC_NY;
        case ParameterField::Dx: return IDC_DX;
        case ParameterField::Dy: return IDC_DY;
        case ParameterField::Xchol: return IDC_XCHOL;
    }
    return IDC_NX;
}

}  // namespace

// The members start from the defaults, so that a dialog shown without them set shows sane values.
CDlgSetting::CDlgSetting(QWidget* owner) : CDialogEx(kSettingDialogTemplate, owner) {
    const SimulationParameters defaults;
    m_Nx = defaults.m_Nx;
    m_Ny = defaults.m_Ny;
    m_Xchol = defaults.m_Xchol;
    m_Dx = defaults.m_Dx;
    m_Dy = defaults.m_Dy;
    m_bDisplayImage = defaults.m_bDisplayImage;
    m_Xcrit = defaults.m_Xcrit;
    m_VLdDPPC = defaults.m_VLdDPPC;
    m_VLoDPPC = defaults.m_VLoDPPC;
    m_VLdChol = defaults.m_VLdChol;
    m_VLoChol = defaults.m_VLoChol;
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
    p.m_Nx = m_Nx;
    p.m_Ny = m_Ny;
    p.m_Dx = m_Dx;
    p.m_Dy = m_Dy;
    p.m_Xchol = m_Xchol;
    p.m_Xcrit = m_Xcrit;
    p.m_bDisplayImage = m_bDisplayImage;
    p.m_VLdDPPC = m_VLdDPPC;
    p.m_VLoDPPC = m_VLoDPPC;
    p.m_VLdChol = m_VLdChol;
    p.m_VLoChol = m_VLoChol;
    if (const auto problem = FindParameterProblem(p)) {
        pDX->PrepareEditCtrl(ControlOf(problem->field));
        pDX->Fail(QString::fromStdString(problem->message));
    }
}
