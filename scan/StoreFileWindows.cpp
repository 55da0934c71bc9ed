/*
 * Implements StoreFile with Win32 calls on the handle, giving each read or write its offset
 * through OVERLAPPED. Failures throw StoreFileError with the text of GetLastError.
 */
#include "scan/StoreFile.h"

#include "core/WindowsApi.h"

#include <windows.h>

namespace scan {

namespace {

[[noreturn]] void Fail(const char* failed) { throw StoreFileError(failed, WindowsErrorText(::GetLastError())); }

// Each call takes a DWORD length, so transfers are cut into pieces of at most 2^30 bytes: a 3 GiB
// write takes three calls.
constexpr DWORD kLargestCall = 0x40000000u;

// Splits the 64-bit offset into the low and high 32-bit halves that OVERLAPPED holds.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

std::uint64_t StoreFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(m_File.Handle(), &size)) Fail("cannot be read");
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
        // A call that writes zero bytes counts as a failure, so the loop always advances or
        // throws.
        if (!::WriteFile(m_File.Handle(), p, chunk, &written, &at) || written == 0) Fail("cannot be written");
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
        // A failed call or a zero-byte read ends the read short instead of throwing.
        if (!::ReadFile(m_File.Handle(), p + done, chunk, &read, &at) || read == 0) break;
        done += read;
    }
    return done;
}

void StoreFile::Sync() const {
    // FlushFileBuffers writes the handle's buffered data through to the disk.
    if (!::FlushFileBuffers(m_File.Handle())) Fail("cannot be written to disk");
}

}  // namespace scan
