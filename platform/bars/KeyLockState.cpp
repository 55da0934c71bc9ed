#include "platform/bars/KeyLockState.h"

#include "platform/bars/SystemLockState.h"

namespace {

std::function<std::optional<bool>(LockKey)>& Source() {
    static std::function<std::optional<bool>(LockKey)> source;
    return source;
}

}  // namespace

std::optional<bool> QueryLockState(LockKey key) { return Source() ? Source()(key) : QuerySystemLockState(key); }

void SetLockStateSource(std::function<std::optional<bool>(LockKey)> source) { Source() = std::move(source); }
