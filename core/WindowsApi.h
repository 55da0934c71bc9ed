#pragma once

#include <string>
#include <string_view>

// Helpers at the boundary of the Windows API, for the Windows builds' own sources.

// The program's strings are UTF-8, the API's UTF-16, whatever the console's or the system's
// code page.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The system's message for a GetLastError() code, as one line without its closing full stop
// ("Access denied"), so that callers can end their sentence as on Linux.
std::string WindowsErrorText(unsigned long error);

// Takes the lock that every writer of a file takes (LockFileEx on a byte far beyond the end of
// any real file, so that readers are not kept out), without waiting. False when another handle
// holds it (GetLastError() is then ERROR_LOCK_VIOLATION) or the lock failed.
bool TryLockAgainstWriters(void* file);
