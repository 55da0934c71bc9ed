#include "scan/JournalFile.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, WindowsErrorText(::GetLastError())); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode) : m_Path(path) {
    // Readers (a merge, a resume reading the records) may open it meanwhile, and it may be
    // renamed while open (MoveTo).
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, mode == Mode::CreateNew ? CREATE_NEW : CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(mode == Mode::CreateNew ? "created" : "written anew");
    m_Handle = file;
}

JournalFile::~JournalFile() {
    if (m_Handle) ::CloseHandle(m_Handle);
}

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = bytes.size() < 0x40000000u ? static_cast<DWORD>(bytes.size()) : 0x40000000u;
        if (!::WriteFile(m_Handle, bytes.data(), chunk, &written, nullptr) || written == 0) Fail("written");
        bytes.remove_prefix(written);
    }
}

void JournalFile::Sync() {
    if (!::FlushFileBuffers(m_Handle)) Fail("written to disk");
}

void JournalFile::MoveTo(const std::filesystem::path& path) {
    if (!::MoveFileExW(m_Path.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail("put in place");
    }
    m_Path = path;
}
