/*
 * Window systems that report no lock indicators: every key's state is unknown.
 */
#include "platform/bars/SystemLockState.h"

std::optional<bool> QuerySystemLockState(LockKey) { return std::nullopt; }
