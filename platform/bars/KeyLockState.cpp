/*
 * Lock states come from the source kept in the shared platform state, or from the system while
 * that source is empty.
 */
#include "platform/bars/KeyLockState.h"

#include "platform/PlatformState.h"
#include "platform/bars/SystemLockState.h"

std::optional<bool> QueryLockState(LockKey key) {
    const auto& source = PlatformState::Current().lockStateSource;
    return source ? source(key) : QuerySystemLockState(key);
}

void SetLockStateSource(std::function<std::optional<bool>(LockKey)> source) {
    PlatformState::Current().lockStateSource = std::move(source);
}
