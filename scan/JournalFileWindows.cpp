#include "scan/JournalFile.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, WindowsErrorText(::GetLastError())); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode) {
    // Readers (a merge, a resume reading the records) may open it meanwhile.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      mode == Mode::CreateNew ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("written");
    m_Handle = file;
    if (TryLockAgainstWriters(file)) return;
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    m_Handle = nullptr;
    if (error == ERROR_LOCK_VIOLATION) throw JournalHeldError();
    ::SetLastError(error);
    Fail("written");
}

JournalFile::~JournalFile() {
    if (m_Handle) ::CloseHandle(m_Handle);
}

void JournalFile::Truncate(std::uint64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    if (!::SetFilePointerEx(m_Handle, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_Handle)) Fail("written");
}

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() < 0x40000000u ? static_cast<DWORD>(bytes.size()) : 0x40000000u;
        if (!::WriteFile(m_Handle, bytes.data(), chunk, &written, nullptr)) Fail("written");
        bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(m_Handle)) Fail("synced");
}
