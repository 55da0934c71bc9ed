#include "platform/InjectedFailures.h"

#include <set>

namespace {
std::multiset<PlatformStep>& FailingSteps() {
    static std::multiset<PlatformStep> steps;
    return steps;
}
}  // namespace

bool StepFails(PlatformStep step) { return FailingSteps().count(step) > 0; }

ScopedStepFailure::ScopedStepFailure(PlatformStep step) : m_Step(step) { FailingSteps().insert(step); }

ScopedStepFailure::~ScopedStepFailure() { FailingSteps().erase(FailingSteps().find(m_Step)); }
