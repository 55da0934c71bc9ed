/*
 * Converts strings between UTF-8 and UTF-16, turns Windows error codes into one-line text, and
 * takes the writers' lock on a file. Each converter first asks the API for the length with no
 * output buffer, then sizes the string to it and converts into it.
 */
#include "core/WindowsApi.h"

#include <windows.h>

std::wstring WideFromUtf8(std::string_view utf8) {
    // An empty input returns an empty string without calling the API.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string WindowsErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    const auto format = [&](DWORD language) {
        return ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    };
    // English as the rest of the message is; the user's language where English is not installed.
    DWORD length = format(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Language 0 lets FormatMessageW choose by its own search order.
    if (length == 0) length = format(0);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate buffer, and length counts its
    // UTF-16 units.
    std::string text = length ? Utf8FromWide(std::wstring_view(buffer, length)) : std::string();
    ::LocalFree(buffer);
    // Trailing line breaks, spaces and full stops are cut, so "text.\r\n" becomes "text".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    // When no text is found, the code itself is shown, as in "system error 5".
    return text.empty() ? "system error " + std::to_string(error) : text;
}

bool TryLockAgainstWriters(void* file) {
    // With OffsetHigh 0x7FFFFFFF and Offset 0, the locked byte sits at 0x7FFFFFFF shifted left by
    // 32.
    OVERLAPPED where{};
    where.OffsetHigh = 0x7FFFFFFF;
    // The lock is exclusive, and LOCKFILE_FAIL_IMMEDIATELY makes a held lock return false rather
    // than wait.
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where) != 0;
}
