#pragma once

#include "platform/styles/VisualManagerVS2005.h"

// Visual Studio 2008: cool blue-grey bars and a rounded light blue highlight.
class CMFCVisualManagerVS2008 : public CMFCVisualManagerVS2005 {
public:
    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;
};
