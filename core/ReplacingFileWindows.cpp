#include "core/ReplacingFile.h"

#include "core/PendingTemporaries.h"
#include "core/WindowsApi.h"

#include <cstdint>
#include <cwchar>
#include <mutex>
#include <optional>
#include <string_view>
#include <windows.h>

namespace {

void Close(void*& handle) {
    if (handle) ::CloseHandle(handle);
    handle = nullptr;
}

[[noreturn]] void FailReadOnly(const std::string& description, const std::string& target) {
    throw ReplacingFileError("The " + description + " \"" + target +
                             "\" cannot be replaced: it is read-only. Clear its read-only attribute, or write to "
                             "another file.");
}

// Handles that keep out no one: whoever opens the file meanwhile may read, write or replace it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether the file can be opened to be deleted, which replacing it needs: not while another
// program holds it open without sharing that.
bool CanBeReplaced(const std::wstring& name, DWORD& error) {
    const HANDLE probe = ::CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return false;
    }
    ::CloseHandle(probe);
    return true;
}

// Reserved names (NUL, CON, COM1 and the like) stand for devices in any folder: the system
// gives them the full path \\.\NAME. Named pipes are \\.\pipe\NAME.
std::optional<std::wstring> DevicePath(const std::wstring& name) {
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    if (length < 4 || length >= MAX_PATH || std::wcsncmp(full, L"\\\\.\\", 4) != 0) return std::nullopt;
    return std::wstring(full, length);
}

// What a name stands for now.
enum class TargetKind { Missing, RegularFile, ReadOnlyFile, Directory, DeviceOrPipe };

TargetKind Classify(const std::wstring& name, DWORD& error) {
    error = ERROR_SUCCESS;
    if (DevicePath(name)) return TargetKind::DeviceOrPipe;
    // No access asked for: this opens what the name stands for without disturbing anyone.
    const HANDLE probe =
        ::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return TargetKind::Missing;
    }
    TargetKind kind = TargetKind::DeviceOrPipe;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(probe) == FILE_TYPE_DISK && ::GetFileInformationByHandle(probe, &information)) {
        kind = information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY  ? TargetKind::Directory
               : information.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? TargetKind::ReadOnlyFile
                                                                         : TargetKind::RegularFile;
    }
    ::CloseHandle(probe);
    return kind;
}

// The process id in a named temporary "<name>.partial-<pid>-<n>" of `name`, or 0 when `entry`
// is no such name.
DWORD PartialOwner(std::wstring_view entry, std::wstring_view name) {
    constexpr std::wstring_view kPartial = L".partial-";
    if (entry.size() < name.size() || ::CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(),
                                                             static_cast<int>(name.size()), TRUE) != CSTR_EQUAL ||
        entry.substr(name.size(), kPartial.size()) != kPartial) {
        return 0;
    }
    const std::wstring_view rest = entry.substr(name.size() + kPartial.size());
    const std::size_t dash = rest.find(L'-');
    const auto digits = [](std::wstring_view text) {
        return !text.empty() && text.size() <= 10 && text.find_first_not_of(L"0123456789") == std::wstring_view::npos;
    };
    if (dash == std::wstring_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    std::uint64_t id = 0;
    for (const wchar_t digit : rest.substr(0, dash)) id = id * 10 + static_cast<std::uint64_t>(digit - L'0');
    return id <= 0xFFFFFFFFu ? static_cast<DWORD>(id) : 0;
}

// Whether a process of that id runs, or may (one we are not allowed to look at).
bool ProcessRuns(DWORD id) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}

// Removes the named temporaries of `target` that a process killed before its rename left
// behind (a crash, the Task Manager). One is removed only when it is certain to be nobody's:
// no process of its id runs (so neither a live run nor one whose id was given again), it is a
// file, and no one holds the lock that every writer takes as soon as its temporary exists. It
// is deleted through the handle that was checked, so a file put under that name meanwhile
// stays.
void RemoveLeftovers(const std::string& target) {
    const std::wstring wide = WideFromUtf8(target);
    const std::size_t separator = wide.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? L"" : wide.substr(0, separator + 1);
    const std::wstring name = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
    if (name.empty()) return;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder + name + L".partial-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const DWORD owner = PartialOwner(found.cFileName, name);
        if (owner == 0 || owner == ::GetCurrentProcessId() || ProcessRuns(owner) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            continue;
        }
        const HANDLE file = ::CreateFileW((folder + found.cFileName).c_str(), GENERIC_READ | DELETE, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        if (::GetFileType(file) == FILE_TYPE_DISK && TryLockAgainstWriters(file)) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
        }
        ::CloseHandle(file);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

unsigned long ThisProcessId() { return ::GetCurrentProcessId(); }

void RemoveFile(const std::string& name) { ::DeleteFileW(WideFromUtf8(name).c_str()); }

ReplacingFile::ReplacingFile(std::string target, std::string description, Target kind)
    : m_Target(std::move(target)), m_Description(std::move(description)) {
    try {
        if (m_Target.empty()) Fail("cannot be created", ERROR_PATH_NOT_FOUND);
        const std::wstring name = WideFromUtf8(m_Target);
        DWORD error = ERROR_SUCCESS;
        switch (Classify(name, error)) {
        case TargetKind::Missing:
            if (error != ERROR_FILE_NOT_FOUND) Fail("cannot be created", static_cast<int>(error));
            break;
        case TargetKind::Directory:
            ThrowFileError(m_Description, m_Target, "cannot be created", "it is a folder");
        case TargetKind::ReadOnlyFile:
            FailReadOnly(m_Description, m_Target);
        case TargetKind::DeviceOrPipe:
            if (kind == Target::RegularOnly) {
                ThrowFileError(m_Description, m_Target, "cannot be created", "it is a device or a pipe, not a regular file");
            }
            OpenInPlace(0);
            return;
        case TargetKind::RegularFile:
            // A program that holds the file open without letting it be replaced (as editors
            // do) is found now, not after the run.
            if (!CanBeReplaced(name, error)) {
                if (error == ERROR_SHARING_VIOLATION) FailHeld();
                Fail("cannot be created", static_cast<int>(error));
            }
            m_Lock = ::CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
            if (m_Lock == INVALID_HANDLE_VALUE) {
                m_Lock = nullptr;
                error = ::GetLastError();
                if (error == ERROR_SHARING_VIOLATION) FailHeld();
                Fail("cannot be created", static_cast<int>(error));
            }
            if (!TryLockAgainstWriters(m_Lock)) {
                error = ::GetLastError();
                if (error == ERROR_LOCK_VIOLATION) FailHeld();
                Fail("cannot be locked", static_cast<int>(error));
            }
            break;
        }
        OpenBeside(m_Target);
    } catch (...) {
        Release();
        throw;
    }
}

ReplacingFile::~ReplacingFile() { Release(); }

void ReplacingFile::OpenInPlace(int) {
    m_bInPlace = true;
    const std::wstring name = WideFromUtf8(m_Target);
    m_File = ::CreateFileW(DevicePath(name).value_or(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_File == INVALID_HANDLE_VALUE) {
        m_File = nullptr;
        Fail("cannot be opened", static_cast<int>(::GetLastError()));
    }
}

void ReplacingFile::OpenBeside(const std::string& resolved) {
    m_Resolved = resolved;
    RemoveLeftovers(resolved);
    PendingFiles& pending = Pending();
    std::lock_guard lock(pending.mutex);
    if (pending.exiting) FailExiting("cannot be created");
    DWORD error = ERROR_SUCCESS;
    do {
        m_TempPath = UniqueTemporaryName(resolved);
        // Sharing DELETE lets MoveFileExW rename it while it is open, and the console handler
        // remove it; once in place, others may read it while it is held. Read access is for
        // WrittenBytes.
        m_File = ::CreateFileW(WideFromUtf8(m_TempPath).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        error = m_File == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    } while (error == ERROR_FILE_EXISTS);
    if (error != ERROR_SUCCESS) {
        m_File = nullptr;
        m_TempPath.clear();
        Fail("cannot be created", static_cast<int>(error));
    }
    pending.names.insert(m_TempPath);
    // Once committed, the new file is the one a second writer must find locked.
    TryLockAgainstWriters(m_File);
}

void ReplacingFile::Write(std::string_view bytes) {
    if ((m_bCommitted || m_bPrepared) && !m_bInPlace) throw std::logic_error("ReplacingFile: written after Commit");
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < 0x40000000u ? static_cast<DWORD>(bytes.size()) : 0x40000000u;
        DWORD written = 0;
        if (!::WriteFile(m_File, bytes.data(), chunk, &written, nullptr)) {
            Fail("cannot be written", static_cast<int>(::GetLastError()));
        }
        bytes.remove_prefix(written);
    }
}

std::string ReplacingFile::WrittenBytes() const {
    if (m_bInPlace) throw std::logic_error("ReplacingFile: a file written in place cannot be read back");
    LARGE_INTEGER size{};
    LARGE_INTEGER position{};
    if (!::GetFileSizeEx(m_File, &size) || !::SetFilePointerEx(m_File, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
        Fail("cannot be read back", static_cast<int>(::GetLastError()));
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    for (std::size_t done = 0; done < bytes.size();) {
        // An offset of its own for each read, as pread; the handle's position is put back below.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(done);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = left < 0x40000000u ? static_cast<DWORD>(left) : 0x40000000u;
        DWORD read = 0;
        if (!::ReadFile(m_File, bytes.data() + done, chunk, &read, &at) || read == 0) {
            Fail("cannot be read back", static_cast<int>(read == 0 ? ERROR_HANDLE_EOF : ::GetLastError()));
        }
        done += read;
    }
    // The next Write goes on where the last one ended.
    if (!::SetFilePointerEx(m_File, position, nullptr, FILE_BEGIN)) {
        Fail("cannot be read back", static_cast<int>(::GetLastError()));
    }
    return bytes;
}

// Everything that may fail, before any target changes: the content on disk, and a target that
// MoveFileExW can replace. What happened to it since it was opened (another program holding it
// open without letting it be replaced, its read-only attribute set) is found here, so that a
// group's rename fails only if that happens in the moment between this check and the rename.
void ReplacingFile::Prepare() {
    if (m_bInPlace || m_bPrepared || m_bCommitted) return;
    if (!::FlushFileBuffers(m_File)) Fail("cannot be written", static_cast<int>(::GetLastError()));
    const std::wstring name = WideFromUtf8(m_Resolved);
    DWORD error = ERROR_SUCCESS;
    switch (Classify(name, error)) {
    case TargetKind::Missing:
        if (error != ERROR_FILE_NOT_FOUND) Fail("cannot be written", static_cast<int>(error));
        break;
    case TargetKind::RegularFile:
        if (!CanBeReplaced(name, error)) {
            if (error == ERROR_SHARING_VIOLATION) FailHeld();
            Fail("cannot be written", static_cast<int>(error));
        }
        break;
    case TargetKind::ReadOnlyFile:
        FailReadOnly(m_Description, m_Target);
    case TargetKind::Directory:
        ThrowFileError(m_Description, m_Target, "cannot be written", "it is a folder");
    case TargetKind::DeviceOrPipe:
        Fail("cannot be written", ERROR_ACCESS_DENIED);
    }
    m_bPrepared = true;
}

// Called with the pending files' lock held.
void ReplacingFile::PutInPlace() {
    if (m_bInPlace || m_bCommitted) return;
    // A file that is open cannot be replaced, not even by the one who holds it; from here the
    // new file's own lock keeps a second writer out.
    Close(m_Lock);
    if (!::MoveFileExW(WideFromUtf8(m_TempPath).c_str(), WideFromUtf8(m_Resolved).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail("cannot be written", static_cast<int>(::GetLastError()));
    }
    Pending().names.erase(m_TempPath);
    m_TempPath.clear();
    m_bCommitted = true;
}

// The content was flushed before the rename, and MOVEFILE_WRITE_THROUGH returns once the rename
// is on disk too.
void ReplacingFile::Finish() { m_bCommitted = true; }

void ReplacingFile::Release() {
    Close(m_File);
    Close(m_Lock);
    DiscardTemporary(m_TempPath);
}

void ReplacingFile::Fail(const char* what, int error) const {
    ThrowFileError(m_Description, m_Target, what, WindowsErrorText(static_cast<DWORD>(error)));
}

void ReplacingFile::FailExiting(const char* what) const { Fail(what, ERROR_OPERATION_ABORTED); }

void ReplacingFile::CheckWritable(const std::string& target, const std::string& description) {
    DWORD error = ERROR_SUCCESS;
    // Opening a pipe would connect to its server, which would see it; devices take anything.
    if (Classify(WideFromUtf8(target), error) == TargetKind::DeviceOrPipe) return;
    ReplacingFile probe(target, description);
}

bool ReplacingFile::WritesInPlaceAt(const std::string& target) {
    DWORD error = ERROR_SUCCESS;
    return Classify(WideFromUtf8(target), error) == TargetKind::DeviceOrPipe;
}

std::string ReplacingFile::ResolveTarget(const std::string& path) { return path; }

void ReplacingFile::ForceNamedTemporaries(bool) {}
