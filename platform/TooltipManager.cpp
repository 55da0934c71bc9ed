#include "TooltipManager.h"

#include <bit>

namespace {

int TypeIndex(unsigned type) { return type == 0 ? 0 : std::countr_zero(type) % 16; }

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
