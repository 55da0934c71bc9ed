/*
 * Opens a file for the scan on Windows. The attributes at the path are asked before opening, and
 * CreateFileW opens the link itself when links are refused. The open handle is then checked for
 * its type, its attributes, its number of names and its size before the object takes it.
 */
#include "scan/RegularFile.h"

#include "core/WindowsApi.h"

#include <utility>
#include <windows.h>

namespace scan {

namespace {

// This must follow the failing call directly, before anything else can change the last error.
[[noreturn]] void Fail(const char* failed) { throw SystemFileError(failed, WindowsErrorText(::GetLastError())); }

// Closes the handle unless it is kept.
struct HandleGuard {
    HANDLE handle;
    ~HandleGuard() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

// A reparse point is named first, so a linked directory reads as a link.
const char* KindOfAttributes(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a link (a reparse point)";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a directory";
    return nullptr;
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, const FileOpening& opening) {
    // A link (a reparse point) is asked first, without following it.
    const DWORD found = ::GetFileAttributesW(path.c_str());
    // A missing path falls through, so that CreateFileW reports it or makes it.
    if (found != INVALID_FILE_ATTRIBUTES && opening.links == FileOpening::Links::Refuse) {
        if (const char* kind = KindOfAttributes(found)) throw NotRegularFileError(kind);
    }
    const DWORD access = opening.access == FileOpening::Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = opening.creation == FileOpening::Creation::New        ? CREATE_NEW
                              : opening.creation == FileOpening::Creation::IfMissing ? OPEN_ALWAYS
                                                                                    : OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;  // a directory opens, to be named
    // The link itself is opened, not its target.
    if (opening.links == FileOpening::Links::Refuse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // Readers (a merge, a resume) and the renames of a journal may share the file meanwhile.
    // Opening a device (NUL, CON, COM1) or a pipe's client end does not wait.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (opening.renamedWhileOpen ? FILE_SHARE_DELETE : 0);
    HandleGuard file{::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) Fail("cannot be opened");
    // Only a disk file goes on; a pipe or a device is named, never read.
    switch (::GetFileType(file.handle)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_PIPE: throw NotRegularFileError("a pipe");
    case FILE_TYPE_CHAR: throw NotRegularFileError("a device");
    default: throw NotRegularFileError("a file of an unknown kind");
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.handle, &information)) Fail("cannot be opened");
    if (const char* kind = KindOfAttributes(information.dwFileAttributes)) {
        // When links are followed, the handle is the target's, so a directory is still refused
        // while the reparse attribute alone is not.
        if (opening.links == FileOpening::Links::Refuse || !(information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            throw NotRegularFileError(kind);
        }
    }
    if (opening.access != FileOpening::Access::Read && information.nNumberOfLinks > 1) {
        throw NotRegularFileError("a hard link to a file that has other names");
    }
    // The size comes in two 32-bit halves.
    m_OpenedSize = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (m_OpenedSize > opening.largest) throw FileTooLargeError(m_OpenedSize, opening.largest);
    // The guard is emptied so that it does not close the handle now kept; nullptr marks a
    // moved-from object.
    m_Handle = std::exchange(file.handle, INVALID_HANDLE_VALUE);
}

RegularFile::~RegularFile() {
    if (m_Handle) ::CloseHandle(m_Handle);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_Handle(std::exchange(other.m_Handle, nullptr)), m_OpenedSize(other.m_OpenedSize) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (m_Handle) ::CloseHandle(m_Handle);
        m_Handle = std::exchange(other.m_Handle, nullptr);
        m_OpenedSize = other.m_OpenedSize;
    }
    return *this;
}

std::size_t RegularFile::Read(void* bytes, std::size_t size) {
    DWORD read = 0;
    // ReadFile takes a DWORD count, so a request is cut to 2^30 bytes: a 3 GiB request reads at
    // most 1 GiB, and the caller reads on.
    const DWORD chunk = size < 0x40000000u ? static_cast<DWORD>(size) : 0x40000000u;
    if (!::ReadFile(m_Handle, bytes, chunk, &read, nullptr)) Fail("cannot be read");
    return read;
}

}  // namespace scan
