/*
 * Describes about box 100 as compile-time data: four control templates, then the dialog template
 * with its id, title, font "MS UI Gothic" at 9, extent 170 by 62, and the control list.
 */
#pragma once

#include "platform/dialog/DialogTemplate.h"

// Dialog 100, "バージョン情報 Raftmere": the program's icon, name and version.

constexpr int IDD_ABOUTBOX = 100;

namespace about_dialog_template {

using enum DialogControlKind;

// The icon control's text "128" is IDR_MAINFRAME, the id under which IconResources lists the
// program's icon.
inline constexpr DialogControlTemplate kControls[] = {
    {Icon, -1, "128", 14, 14, 21, 20},
    {StaticText, -1, "Raftmere, Version 1.0", 42, 14, 114, 8},
    {StaticText, -1, "Lo ドメイン形成のシミュレーション", 42, 26, 114, 8},
    {DefaultPushButton, 1, "OK", 113, 41, 50, 14},
};

}  // namespace about_dialog_template

inline constexpr DialogTemplate kAboutDialogTemplate{
    IDD_ABOUTBOX, "バージョン情報 Raftmere", "MS UI Gothic", 9, 170, 62, about_dialog_template::kControls,
};
