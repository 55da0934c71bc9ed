#pragma once

#include "platform/styles/VisualManagerOfficeXP.h"

// Windows XP: the beige Luna bars with a blue menu highlight.
class CMFCVisualManagerWindows : public CMFCVisualManagerOfficeXP {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
    QString StyleSheet() const override;

    // Tabs drawn raised, in the theme's colours, while this look is in force; once set, it stays.
    static bool m_b3DTabsXPTheme;
};
