#pragma once

#include "platform/styles/VisualManagerWindows.h"

// Windows 7: airy white-to-blue bars and a rounded pale blue highlight.
class CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
    QString StyleSheet() const override { return CMFCVisualManagerOfficeXP::StyleSheet(); }
};
