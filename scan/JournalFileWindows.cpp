/*
 * Windows side of JournalFile, working on the handle RegularFile opens. Append loops over
 * WriteFile, Sync flushes the handle's buffers, and MoveTo renames over any file already there,
 * with write-through. Each failure throws JournalFileError with the system's error text.
 */
#include "scan/JournalFile.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace {

[[noreturn]] void Fail(const char* failed) { throw JournalFileError(failed, WindowsErrorText(::GetLastError())); }

}  // namespace

JournalFile::JournalFile(const std::filesystem::path& path, Mode mode)
    : m_File(OpenJournalFile(path, mode)), m_Path(path) {
    // A leftover of an earlier resume is emptied only once it is known to be a regular file of
    // this folder.
    if (mode == Mode::Replace && !::SetEndOfFile(m_File.Handle())) Fail("written anew");
}

JournalFile::~JournalFile() = default;

void JournalFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // WriteFile takes a DWORD count, so one call writes at most 0x40000000 bytes and a longer
        // string takes several rounds.
        const DWORD chunk = bytes.size() < 0x40000000u ? static_cast<DWORD>(bytes.size()) : 0x40000000u;
        // A call that writes nothing is a failure, so the loop cannot spin without end.
        if (!::WriteFile(m_File.Handle(), bytes.data(), chunk, &written, nullptr) || written == 0) Fail("written");
        bytes.remove_prefix(written);
    }
}

void JournalFile::Sync() {
    if (!::FlushFileBuffers(m_File.Handle())) Fail("written to disk");
}

void JournalFile::MoveTo(const std::filesystem::path& path) {
    if (!::MoveFileExW(m_Path.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail("put in place");
    }
    m_Path = path;
}
