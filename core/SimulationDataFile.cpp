#include "SimulationDataFile.h"

#include "SimulationError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SimulationDataFile::SimulationDataFile(std::string path) : m_Path(std::move(path)) {
    // Open without truncating, take the exclusive lock, and only then truncate: a file that
    // another run still holds keeps its content.
    m_Fd = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (m_Fd < 0) Fail("cannot be created", errno);
    if (::flock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_Fd);
        m_Fd = -1;
        if (error == EWOULDBLOCK) {
            throw DataFileError("The data file \"" + m_Path +
                                "\" cannot be created: another program holds it open. Close it there and run again.");
        }
        Fail("cannot be locked", error);
    }
    // Devices and pipes (an output of /dev/stdout, say) have nothing to truncate.
    struct stat status {};
    const bool regular = ::fstat(m_Fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && ::ftruncate(m_Fd, 0) != 0) {
        const int error = errno;
        ::close(m_Fd);
        m_Fd = -1;
        Fail("cannot be created", error);
    }
}

SimulationDataFile::~SimulationDataFile() {
    if (m_Fd >= 0) ::close(m_Fd);
}

void SimulationDataFile::WriteLine(std::string_view line) {
    while (!line.empty()) {
        const std::size_t room = kBufferSize - m_Used;
        const std::size_t take = line.size() < room ? line.size() : room;
        std::memcpy(m_Buffer + m_Used, line.data(), take);
        m_Used += take;
        line.remove_prefix(take);
        if (m_Used == kBufferSize) Flush();
    }
}

void SimulationDataFile::Flush() {
    if (m_Used == 0) return;
    WriteAll(m_Buffer, m_Used);
    m_Used = 0;
}

void SimulationDataFile::Close() {
    if (m_Fd < 0) return;
    Flush();
    const int fd = m_Fd;
    m_Fd = -1;
    if (::close(fd) != 0) Fail("cannot be written", errno);
}

void SimulationDataFile::Discard() {
    if (m_Fd < 0) return;
    ::unlink(m_Path.c_str());
    ::close(m_Fd);
    m_Fd = -1;
    m_Used = 0;
}

void SimulationDataFile::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_Fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot be written", errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void SimulationDataFile::Fail(const char* what, int error) const {
    throw DataFileError("The data file \"" + m_Path + "\" " + what + ": " + std::strerror(error) + ".");
}
