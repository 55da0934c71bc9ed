/*
 * Reports the computer name and this process's processor time through the Windows calls.
 */
#include "scan/ProcessFacts.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace scan {

std::string HostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &size)) return {};
    // After the call, size counts the characters without the terminator.
    return Utf8FromWide(std::wstring_view(name, size));
}

double ProcessorSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // In units of 100 ns.
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // Both times are in 100 ns ticks, so 25,000,000 ticks give 2.5 seconds.
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

}  // namespace scan
