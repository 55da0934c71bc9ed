#include "scan/ScanJournal.h"

#include "format/PrintfFormat.h"
#include "core/Utf8Path.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

namespace scan {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "raftmere-sim scan journal 1";

[[noreturn]] void Damaged(const fs::path& path, std::size_t line, const std::string& what) {
    throw std::runtime_error("The scan record \"" + Utf8FromPath(path) + "\" is damaged at line " + std::to_string(line) +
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

[[noreturn]] void FailToRecord(const fs::path& path, const JournalFileError& error) {
    throw std::runtime_error("The scan record \"" + Utf8FromPath(path) + "\" cannot be " + error.Failed() + ": " +
                             error.Reason() + ".");
}

// The journal's text and the length of its whole part (header and whole records).
struct JournalText {
    JournalContents contents;
    std::size_t wholeLength = 0;
};

JournalText Parse(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The scan record \"" + Utf8FromPath(path) + "\" cannot be read: " + std::strerror(errno) + ".");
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
    try {
        // One scan at a time writes a directory: a second would record units twice.
        m_File.emplace(m_Path, resume ? JournalFile::Mode::OpenExisting : JournalFile::Mode::CreateNew);
        if (resume) {
            // A record cut short by a crash goes, so the next one starts on a line of its own.
            m_File->Truncate(Parse(m_Path).wholeLength);
        } else {
            m_File->Append(Header(fingerprint, shard));
        }
    } catch (const JournalHeldError&) {
        throw std::runtime_error("\"" + Utf8FromPath(directory) + "\" is in use by another scan that is still running; "
                                 "wait for it to end, or stop it, before resuming.");
    } catch (const JournalFileError& error) {
        FailToRecord(m_Path, error);
    }
}

void ScanJournal::Append(const UnitRecord& record) {
    try {
        m_File->Append(EncodeUnitRecord(record) + "\n");
    } catch (const JournalFileError& error) {
        FailToRecord(m_Path, error);
    }
}

}  // namespace scan
