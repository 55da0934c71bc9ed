/*
 * Owns one POSIX file descriptor, with -1 meaning none. A move hands the descriptor over and
 * leaves the source at -1, so only one owner ever closes it, either in Reset or in the destructor.
 */
#pragma once

#include <unistd.h>

namespace scan {

// An open file descriptor, closed when its owner goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_Fd(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_Fd(other.m_Fd) { other.m_Fd = -1; }
    // A self-move is skipped, since Reset would otherwise close the very descriptor being kept.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Fd = other.m_Fd;
            other.m_Fd = -1;
        }
        return *this;
    }
    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    void Reset() {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = -1;
    }

private:
    int m_Fd = -1;
};

}  // namespace scan
