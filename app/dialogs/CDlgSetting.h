#pragma once

#include "platform/dialog/CDialogEx.h"

#include <cstdint>

class QWidget;

// The settings dialog: the eleven simulation parameters. The caller sets every member before
// DoModal and, on IDOK, takes every member back.
class CDlgSetting : public CDialogEx {
public:
    explicit CDlgSetting(QWidget* owner);

    std::int32_t m_Nx;
    std::int32_t m_Ny;
    double m_Xchol;
    std::int32_t m_Dx;
    std::int32_t m_Dy;
    std::int32_t m_bDisplayImage;
    double m_Xcrit;
    double m_VLdDPPC;
    double m_VLoDPPC;
    double m_VLdChol;
    double m_VLoChol;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
