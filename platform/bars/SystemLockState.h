#pragma once

#include "platform/bars/LockKey.h"

#include <optional>

// The system's own answer for QueryLockState, one source per window system:
// SystemLockStateX11.cpp (the X server's indicators), SystemLockStateWindows.cpp (GetKeyState)
// and SystemLockStateUnknown.cpp (Wayland and the rest, which do not tell).
std::optional<bool> QuerySystemLockState(LockKey key);
