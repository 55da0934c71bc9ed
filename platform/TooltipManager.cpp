#include "platform/TooltipManager.h"

#include <bit>

namespace {

// The lowest bit of the type; a type outside the 16 bits reads as the first.
int TypeIndex(unsigned type) {
    const int bit = std::countr_zero(type);
    return bit < 16 ? bit : 0;
}

}  // namespace

void CTooltipManager::SetTooltipParams(unsigned typeMask, const QString& tooltipClass, const CMFCToolTipInfo& info) {
    for (int i = 0; i < kTypes; ++i) {
        if ((typeMask & (1u << i)) == 0) continue;
        m_Params[i] = info;
        m_Classes[i] = tooltipClass;
    }
}

const CMFCToolTipInfo& CTooltipManager::GetTooltipParams(unsigned type) const { return m_Params[TypeIndex(type)]; }

const QString& CTooltipManager::GetTooltipClass(unsigned type) const { return m_Classes[TypeIndex(type)]; }
