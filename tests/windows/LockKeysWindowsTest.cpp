// The status bar's CAP, NUM and SCRL on Windows: the toggle state of the keys (GetKeyState).
#include "platform/bars/SystemLockState.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(LockKeysWindowsTest, EachIndicatorFollowsItsOwnKey) {
    BYTE saved[256];
    ASSERT_TRUE(::GetKeyboardState(saved));
    const struct {
        LockKey key;
        int virtualKey;
    } keys[] = {{LockKey::Caps, VK_CAPITAL}, {LockKey::Num, VK_NUMLOCK}, {LockKey::Scroll, VK_SCROLL}};
    for (const auto& on : keys) {
        BYTE state[256] = {};
        state[on.virtualKey] = 0x01;  // toggled: the lock is on
        ASSERT_TRUE(::SetKeyboardState(state));
        for (const auto& each : keys) {
            EXPECT_EQ(QuerySystemLockState(each.key), std::optional<bool>(each.key == on.key))
                << "lock " << static_cast<int>(on.key) << " on, asked for " << static_cast<int>(each.key);
        }
    }
    ::SetKeyboardState(saved);
}

}  // namespace
