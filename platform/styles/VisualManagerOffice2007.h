#pragma once

#include "platform/styles/VisualManagerOffice2003.h"

// Office 2007: soft gradient bars in one of four colour schemes, with a rounded amber highlight.
// The scheme is one for the program; it stays set until the next SetStyle.
class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003 {
public:
    enum Style { Office2007_LunaBlue = 0, Office2007_ObsidianBlack = 1, Office2007_Aqua = 2, Office2007_Silver = 3 };

    // Chooses the scheme of every Office 2007 manager made from now on; the look in force does
    // not change until a manager is switched in. The path of a style file is not used.
    static void SetStyle(Style style, const char* path = nullptr);
    static Style GetStyle();

    QString StyleName() const override { return QStringLiteral("Fusion"); }
    LookColours Colours() const override;

private:
    Style m_Style = GetStyle();  // the scheme this manager was made with
};
