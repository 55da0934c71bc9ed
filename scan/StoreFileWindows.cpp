#include "scan/StoreFile.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace scan {

namespace {

[[noreturn]] void Fail(const char* failed) { throw StoreFileError(failed, WindowsErrorText(::GetLastError())); }

constexpr DWORD kLargestCall = 0x40000000u;

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

StoreFile::StoreFile(const std::filesystem::path& path, Mode mode) {
    const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = mode == Mode::Read ? OPEN_EXISTING : mode == Mode::Create ? CREATE_NEW : OPEN_ALWAYS;
    const HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot be opened");
    m_Handle = file;
    // A device (NUL, CON) or a pipe is no file to keep results in.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        m_Handle = nullptr;
        throw StoreFileNotRegular();
    }
}

StoreFile::~StoreFile() {
    if (m_Handle) ::CloseHandle(m_Handle);
}

std::uint64_t StoreFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(m_Handle, &size)) Fail("cannot be read");
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Each call names its offset (OVERLAPPED on a synchronous handle), so threads writing different
// slots at once do not share a file position.
void StoreFile::WriteAt(const void* bytes, std::size_t size, std::uint64_t offset) const {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        const DWORD chunk = size < kLargestCall ? static_cast<DWORD>(size) : kLargestCall;
        if (!::WriteFile(m_Handle, p, chunk, &written, &at) || written == 0) Fail("cannot be written");
        p += written;
        size -= written;
        offset += written;
    }
}

std::size_t StoreFile::ReadAt(void* bytes, std::size_t size, std::uint64_t offset) const {
    auto* p = static_cast<char*>(bytes);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD read = 0;
        const std::size_t left = size - done;
        const DWORD chunk = left < kLargestCall ? static_cast<DWORD>(left) : kLargestCall;
        if (!::ReadFile(m_Handle, p + done, chunk, &read, &at) || read == 0) break;
        done += read;
    }
    return done;
}

void StoreFile::Sync() const {
    if (!::FlushFileBuffers(m_Handle)) Fail("cannot be written to disk");
}

}  // namespace scan
