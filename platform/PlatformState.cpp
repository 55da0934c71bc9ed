#include "platform/PlatformState.h"

namespace {
// The application's state while it lives; there is one application per process.
PlatformState* g_pCurrent = nullptr;
}  // namespace

PlatformState::PlatformState(CWinAppEx* application) : m_pApplication(application) {
    if (application) g_pCurrent = this;
}

PlatformState::~PlatformState() {
    if (g_pCurrent == this) g_pCurrent = nullptr;
}

PlatformState& PlatformState::Current() {
    if (g_pCurrent) return *g_pCurrent;
    static PlatformState withoutApplication(nullptr);
    return withoutApplication;
}

void PlatformState::Reset() { static_cast<PlatformValues&>(*this) = PlatformValues(); }
