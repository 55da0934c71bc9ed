#include "scan/ScanJournal.h"

#include "format/PrintfFormat.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_set>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace scan {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "raftmere-sim scan journal 1";

[[noreturn]] void Damaged(const fs::path& path, std::size_t line, const std::string& what) {
    throw std::runtime_error("The scan record \"" + path.string() + "\" is damaged at line " + std::to_string(line) +
                             ": " + what + ". Start the scan afresh in another directory.");
}

std::string Header(const std::string& fingerprint, Shard shard) {
    return std::string(kMagic) + "\ngrid " + fingerprint + "\nshard " + std::to_string(shard.index) + "/" +
           std::to_string(shard.count) + "\n";
}

bool ParseShard(std::string_view text, Shard& shard) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    const auto a = std::from_chars(text.data(), text.data() + slash, shard.index);
    const auto b = std::from_chars(text.data() + slash + 1, text.data() + text.size(), shard.count);
    return a.ec == std::errc() && a.ptr == text.data() + slash && b.ec == std::errc() &&
           b.ptr == text.data() + text.size() && shard.count >= 1 && shard.index >= 1 && shard.index <= shard.count;
}

// The journal's text and the length of its whole part (header and whole records).
struct JournalText {
    JournalContents contents;
    std::size_t wholeLength = 0;
};

JournalText Parse(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The scan record \"" + path.string() + "\" cannot be read: " + std::strerror(errno) + ".");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    JournalText parsed;
    std::unordered_set<std::int64_t> seen;
    std::size_t position = 0;
    for (std::size_t number = 1; position < text.size(); ++number) {
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string::npos) break;  // cut short: left out
        const std::string_view line(text.data() + position, newline - position);
        if (number == 1) {
            if (line != kMagic) Damaged(path, number, "it is not a raftmere-sim scan record");
        } else if (number == 2) {
            if (line.substr(0, 5) != "grid ") Damaged(path, number, "the grid's fingerprint is missing");
            parsed.contents.fingerprint = std::string(line.substr(5));
        } else if (number == 3) {
            if (line.substr(0, 6) != "shard " || !ParseShard(line.substr(6), parsed.contents.shard)) {
                Damaged(path, number, "the shard is missing");
            }
        } else {
            auto record = DecodeUnitRecord(line);
            if (!record) {
                if (newline + 1 == text.size()) break;  // the last line, cut short
                Damaged(path, number, "a unit's results cannot be read");
            }
            if (seen.insert(record->unit).second) parsed.contents.records.push_back(std::move(*record));
        }
        position = newline + 1;
        parsed.wholeLength = position;
    }
    if (parsed.contents.fingerprint.empty() || parsed.wholeLength == 0) Damaged(path, 1, "its header is incomplete");
    return parsed;
}

}  // namespace

std::string Fingerprint(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    return FormatPrintf("%016llx", static_cast<unsigned long long>(hash));
}

bool ScanJournal::Exists(const fs::path& directory) { return fs::exists(directory / kFileName); }

JournalContents ScanJournal::Read(const fs::path& directory) { return Parse(directory / kFileName).contents; }

ScanJournal::ScanJournal(const fs::path& directory, const std::string& fingerprint, Shard shard, bool resume)
    : m_Path(directory / kFileName) {
    auto fail = [&] {
        throw std::runtime_error("The scan record \"" + m_Path.string() + "\" cannot be written: " +
                                 std::strerror(errno) + ".");
    };
    // One scan at a time writes a directory: a second would record units twice.
    auto lock = [&] {
        if (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK) fail();
        throw std::runtime_error("\"" + directory.string() + "\" is in use by another scan that is still running; "
                                 "wait for it to end, or stop it, before resuming.");
    };
    if (resume) {
        m_Fd = FileDescriptor(::open(m_Path.c_str(), O_WRONLY | O_CLOEXEC));
        if (!m_Fd.IsOpen()) fail();
        lock();
        const JournalText existing = Parse(m_Path);
        // A record cut short by a crash goes, so the next one starts on a line of its own.
        if (::ftruncate(m_Fd.Get(), static_cast<off_t>(existing.wholeLength)) != 0 || ::lseek(m_Fd.Get(), 0, SEEK_END) < 0) fail();
        return;
    }
    m_Fd = FileDescriptor(::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!m_Fd.IsOpen()) fail();
    lock();
    const std::string header = Header(fingerprint, shard);
    if (::write(m_Fd.Get(), header.data(), header.size()) != static_cast<ssize_t>(header.size()) || ::fsync(m_Fd.Get()) != 0) fail();
}

void ScanJournal::Append(const UnitRecord& record) {
    const std::string line = EncodeUnitRecord(record) + "\n";
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(m_Fd.Get(), line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            throw std::runtime_error("The scan record \"" + m_Path.string() + "\" cannot be written: " +
                                     std::strerror(errno) + ".");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fdatasync(m_Fd.Get()) != 0) {
        throw std::runtime_error("The scan record \"" + m_Path.string() + "\" cannot be synced: " + std::strerror(errno) + ".");
    }
}

}  // namespace scan
