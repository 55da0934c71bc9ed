#pragma once

#include "platform/styles/VisualManagerOfficeXP.h"

// Office 2003: blue gradient bars and an orange highlight.
class CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
};
