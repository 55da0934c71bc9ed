#pragma once

#include "platform/styles/VisualManager.h"

// Office XP: flat light bars, a grey band behind menu images, a pale blue highlight with a dark blue line.
class CMFCVisualManagerOfficeXP : public CMFCVisualManager {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
};
