#pragma once

// True in a build with AddressSanitizer or ThreadSanitizer. Both reserve terabytes of address
// space for their shadow memory when a process starts, so a process under an address-space
// limit (RLIMIT_AS) has no room to run: tests that limit it skip themselves there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerReservesAddressSpace = true;
#else
inline constexpr bool kSanitizerReservesAddressSpace = false;
#endif

inline constexpr const char* kAddressSpaceLimitSkip =
    "an address-space limit leaves no room for the sanitizer's shadow memory";
