#include "platform/InjectedFailures.h"

#include "platform/PlatformState.h"

#include <algorithm>

bool StepFails(PlatformStep step) {
    return std::ranges::any_of(PlatformState::Current().failingSteps, [step](const auto& entry) { return entry.second == step; });
}

ScopedStepFailure::ScopedStepFailure(PlatformStep step) { PlatformState::Current().failingSteps[this] = step; }

// Only its own entry: a reset of the state may have forgotten it, and another may make the same
// step fail.
ScopedStepFailure::~ScopedStepFailure() { PlatformState::Current().failingSteps.erase(this); }
