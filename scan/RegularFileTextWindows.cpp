#include "scan/RegularFileText.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace scan {

namespace {

// Closes the handle on every path out.
struct OpenFile {
    HANDLE handle;
    ~OpenFile() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

[[noreturn]] void Fail() { throw std::runtime_error(WindowsErrorText(::GetLastError())); }

}  // namespace

std::string ReadRegularFileText(const std::filesystem::path& path, std::size_t limit) {
    // Opening a device or a pipe's client end does not wait; what it is is asked before reading.
    const OpenFile file{::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) Fail();
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(file.handle) != FILE_TYPE_DISK) throw NotRegularFileError();
    if (!::GetFileInformationByHandle(file.handle, &information)) Fail();
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw NotRegularFileError();
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.handle, buffer, sizeof buffer, &read, nullptr)) Fail();
        if (read == 0) break;
        text.append(buffer, read);
        if (text.size() > limit) break;
    }
    return text;
}

}  // namespace scan
