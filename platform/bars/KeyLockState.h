#pragma once

#include "platform/bars/LockKey.h"

#include <functional>
#include <optional>

// Whether the key's lock is on. Empty when the platform cannot tell: the X11 display and
// Windows report the keyboard's lock indicators; Wayland and the offscreen platform do not.
std::optional<bool> QueryLockState(LockKey key);

// Replaces where the state comes from (tests); an empty function goes back to the system.
void SetLockStateSource(std::function<std::optional<bool>(LockKey)> source);
