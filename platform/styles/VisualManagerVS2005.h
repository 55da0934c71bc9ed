#pragma once

#include "platform/styles/VisualManagerOffice2003.h"

// Visual Studio 2005: warm beige gradient bars and a blue highlight.
class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
};
