/*
 * Claims a scan or merge output directory on Windows with a named mutex instead of a lock on the
 * directory. The directory is made when missing, and its volume serial number and file index give
 * a mutex name that is the same for every path to it. The claim owns that mutex until the
 * destructor releases it.
 */
#include "scan/DirectoryClaim.h"

#include "core/Utf8Path.h"
#include "core/WindowsApi.h"
#include "scan/Refusal.h"

#include <stdexcept>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace scan {

namespace {

[[noreturn]] void Fail(const fs::path& directory, const char* failed) {
    throw std::runtime_error("\"" + Utf8FromPath(directory) + "\" cannot be " + failed + ": " +
                             WindowsErrorText(::GetLastError()) + ".");
}

// "Local\raftmere-scan-directory-<volume>-<file index>": the same for every name of the directory.
std::wstring MutexName(const fs::path& directory) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory. Read-attributes access
    // with full sharing gets in no one's way.
    const HANDLE handle = ::CreateFileW(directory.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) Fail(directory, "opened");
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information);
    // The error is saved before CloseHandle can overwrite it, then restored so that Fail reports
    // the failed query.
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!known) {
        ::SetLastError(error);
        Fail(directory, "opened");
    }
    // The high and low halves join into one 64-bit index; for example, high 1 and low 2 give
    // 4294967298.
    const unsigned long long index =
        (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return L"Local\\raftmere-scan-directory-" + std::to_wstring(information.dwVolumeSerialNumber) + L"-" +
           std::to_wstring(index);
}

}  // namespace

DirectoryClaim::DirectoryClaim(const fs::path& directory) {
    std::error_code error;
    if (directory.has_parent_path()) fs::create_directories(directory.parent_path(), error);
    if (!::CreateDirectoryW(directory.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        Fail(directory, "made");
    }
    // When another claim already made this mutex, CreateMutexW opens the existing one. It is not
    // owned on creation, so the zero-timeout wait below decides who holds it.
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MutexName(directory).c_str());
    if (!mutex) Fail(directory, "locked");
    // A claim whose process ended without letting go is abandoned, and taken over here.
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    // A mutex held elsewhere returns WAIT_TIMEOUT at once, which falls through to the refusal.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        m_Mutex = mutex;
        return;
    }
    ::CloseHandle(mutex);
    throw Refusal("\"" + Utf8FromPath(directory) + "\" is in use by another scan or merge that is still running; "
                  "wait for it to end, or stop it, or choose another directory.");
}

// Ownership is released before the handle closes; the named mutex goes away once its last handle
// is closed.
DirectoryClaim::~DirectoryClaim() {
    if (!m_Mutex) return;
    ::ReleaseMutex(m_Mutex);
    ::CloseHandle(m_Mutex);
}

}  // namespace scan
