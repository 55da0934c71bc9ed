#pragma once

#include "platform/styles/VisualManagerOfficeXP.h"

// Windows XP: the beige Luna bars with a blue menu highlight.
class CMFCVisualManagerWindows : public CMFCVisualManagerOfficeXP {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
    QString StyleSheet() const override;

    // Reads and is set like a bool; the value is kept with the platform's other switches.
    struct ThreeDTabsSwitch {
        operator bool() const;
        const ThreeDTabsSwitch& operator=(bool on) const;
    };
    // Tabs drawn raised, in the theme's colours, while this look is in force; once set, it stays.
    static constexpr ThreeDTabsSwitch m_b3DTabsXPTheme{};
};
