#include "platform/bars/SystemLockState.h"

#include <windows.h>

std::optional<bool> QuerySystemLockState(LockKey key) {
    const int virtualKey = key == LockKey::Caps ? VK_CAPITAL : key == LockKey::Num ? VK_NUMLOCK : VK_SCROLL;
    // The low bit is the toggle: the lock is on.
    return (::GetKeyState(virtualKey) & 1) != 0;
}
