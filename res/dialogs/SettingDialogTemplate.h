#pragma once

#include "platform/dialog/DialogTemplate.h"

#include <string_view>

// Dialog 310, "Setting": the eleven simulation parameters.

constexpr int IDD_SETTING = 310;

constexpr int IDC_NX = 1000;
constexpr int IDC_NY = 1001;
constexpr int IDC_XCHOL = 1002;
constexpr int IDC_DX = 1003;
constexpr int IDC_DY = 1004;
constexpr int IDC_DISPLAY_IMAGE = 1005;
constexpr int IDC_XCRIT = 1006;
constexpr int IDC_VLD_DPPC = 1007;
constexpr int IDC_VLO_DPPC = 1008;
constexpr int IDC_VLD_CHOL = 1009;
constexpr int IDC_VLO_CHOL = 1010;

// The control of each parameter, by the name the parameter table gives it: the dialog puts the
// focus there when a run cannot use the parameter's value.
struct SettingParameterControl {
    std::string_view parameter;
    int id;
};
inline constexpr SettingParameterControl kSettingParameterControls[] = {
    {"Nx", IDC_NX},
    {"Ny", IDC_NY},
    {"Xchol", IDC_XCHOL},
    {"Dx", IDC_DX},
    {"Dy", IDC_DY},
    {"DisplayImage", IDC_DISPLAY_IMAGE},
    {"Xcrit", IDC_XCRIT},
    {"VLdDPPC", IDC_VLD_DPPC},
    {"VLoDPPC", IDC_VLO_DPPC},
    {"VLdChol", IDC_VLD_CHOL},
    {"VLoChol", IDC_VLO_CHOL},
};

namespace setting_dialog_template {

using enum DialogControlKind;

// The static texts are spaced so that the edit boxes sit in their gaps.
inline constexpr DialogControlTemplate kControls[] = {
    {DefaultPushButton, 1, "OK", 37, 183, 50, 14},
    {PushButton, 2, "キャンセル", 128, 183, 50, 14},
    {StaticText, -1, "Number of points  Nx=                  Ny=", 14, 25, 129, 8},
    {StaticText, -1, "Cholesterol mole fraction =", 14, 68, 90, 8},
    {EditBox, IDC_NX, "", 89, 22, 31, 14},
    {EditBox, IDC_NY, "", 145, 22, 31, 14},
    {EditBox, IDC_XCHOL, "", 106, 65, 31, 14},
    {StaticText, -1, "     Domain size    Dx=                   Dy=", 14, 46, 131, 8},
    {EditBox, IDC_DX, "", 89, 43, 31, 14},
    {EditBox, IDC_DY, "", 145, 43, 31, 14},
    {AutoCheckBox, IDC_DISPLAY_IMAGE, "Display image/Auto", 24, 113, 79, 10},
    {StaticText, -1, "Critical molar fraction for Lo phase=", 15, 90, 119, 8},
    {EditBox, IDC_XCRIT, "", 134, 88, 29, 14},
    {StaticText, -1, "Partial molecular volume  (nm^3/molecule)", 15, 133, 155, 10},
    {StaticText, -1, "DPPC     Ld                      Lo", 40, 148, 95, 8},
    {StaticText, -1, "Chol      Ld                      Lo", 41, 163, 94, 8},
    {EditBox, IDC_VLD_DPPC, "", 77, 145, 40, 14},
    {EditBox, IDC_VLO_DPPC, "", 136, 145, 40, 14},
    {EditBox, IDC_VLD_CHOL, "", 77, 160, 40, 14},
    {EditBox, IDC_VLO_CHOL, "", 136, 160, 40, 14},
};

}  // namespace setting_dialog_template

inline constexpr DialogTemplate kSettingDialogTemplate{
    IDD_SETTING, "Setting", "MS Shell Dlg", 8, 217, 200, setting_dialog_template::kControls,
};
