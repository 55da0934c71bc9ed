#pragma once

// The lock keys whose state the status bar shows.
enum class LockKey { Caps, Num, Scroll };
