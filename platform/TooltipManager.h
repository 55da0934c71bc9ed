#pragma once

#include <QString>

// How tooltips look, as the framework's tooltip record gives it. -1 for a colour or the
// gradient angle means the default of the current visual style.
struct CMFCToolTipInfo {
    bool m_bBalloonTooltip = false;
    bool m_bDrawIcon = true;
    bool m_bDrawDescription = true;
    bool m_bRoundedCorners = false;
    bool m_bBoldLabel = true;
    bool m_bDrawSeparator = true;
    int m_nMaxDescrWidth = 200;
    int m_nGradientAngle = -1;
    long m_clrFill = -1;
    long m_clrFillGradient = -1;
    long m_clrText = -1;
    long m_clrBorder = -1;
    bool m_bVislManagerTheme = false;  // the visual style supplies the tooltip's look
};

// Keeps the tooltip parameters per tooltip type (one bit each of a 16-bit mask) for the bars
// and menus that draw tooltips.
class CTooltipManager {
public:
    void SetTooltipParams(unsigned typeMask, const QString& tooltipClass, const CMFCToolTipInfo& info);
    // The parameters of one tooltip type (a single bit); the defaults when none were set.
    const CMFCToolTipInfo& GetTooltipParams(unsigned type) const;
    const QString& GetTooltipClass(unsigned type) const;

private:
    static constexpr int kTypes = 16;
    CMFCToolTipInfo m_Params[kTypes];
    QString m_Classes[kTypes];
};
