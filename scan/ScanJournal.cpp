#include "scan/ScanJournal.h"

#include "scan/Checksum.h"
#include "scan/RegularFile.h"
#include "scan/UnitStore.h"
#include "format/PrintfFormat.h"
#include "core/Utf8Path.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace scan {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "raftmere-sim scan journal 2";
// Longer lines are no record of ours; they are not read into memory.
constexpr std::size_t kLongestLine = 200;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Hex8(std::uint64_t value) { return FormatPrintf("%08llx", static_cast<unsigned long long>(value & 0xffffffffULL)); }

std::string WithChecksum(const std::string& text, bool wide) {
    Checksum sum;
    sum.Add(text);
    return text + " " + (wide ? Hex16(sum.Value()) : Hex8(sum.Value()));
}

// The text before its checksum, when the line ends in the right one.
std::optional<std::string_view> Checked(std::string_view line, bool wide) {
    const std::size_t digits = wide ? 16 : 8;
    if (line.size() < digits + 1 || line[line.size() - digits - 1] != ' ') return std::nullopt;
    const std::string_view text = line.substr(0, line.size() - digits - 1);
    Checksum sum;
    sum.Add(text);
    if ((wide ? Hex16(sum.Value()) : Hex8(sum.Value())) != line.substr(line.size() - digits)) return std::nullopt;
    return text;
}

template <typename T>
bool ReadNumber(std::string_view text, T& value, int base = 10) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// The header, or nothing when the line is not one. A header whose checksum is right but whose
// shard count no --shard gives is refused by name: a merge would look for every shard it names.
std::optional<JournalHeader> ParseHeaderLine(std::string_view line, const std::string& name) {
    const auto text = Checked(line, true);
    if (!text || text->substr(0, kMagic.size()) != kMagic) return std::nullopt;
    // " grid <16 hex> shard I/N"
    const std::string_view rest = text->substr(kMagic.size());
    if (rest.size() < 30 || rest.substr(0, 6) != " grid " || rest.substr(22, 7) != " shard ") return std::nullopt;
    JournalHeader header;
    header.fingerprint = std::string(rest.substr(6, 16));
    const std::string_view shard = rest.substr(29);
    const std::size_t slash = shard.find('/');
    if (slash == std::string_view::npos || !ReadNumber(shard.substr(0, slash), header.shard.index) ||
        !ReadNumber(shard.substr(slash + 1), header.shard.count) || header.shard.count < 1 || header.shard.index < 1 ||
        header.shard.index > header.shard.count) {
        return std::nullopt;
    }
    if (header.shard.count > Shard::kMostShards) {
        throw std::runtime_error("\"" + name + "\" names shard " + std::to_string(header.shard.index) + "/" +
                                 std::to_string(header.shard.count) + ", but a scan is split into at most " +
                                 std::to_string(Shard::kMostShards) + " shards: its first line is damaged.");
    }
    return header;
}

// Reads a journal line by line without holding more than a short line, from its file or from its
// bytes in memory. The file is opened by RegularFile's rule: anything but a regular file of at
// most `largest` bytes is refused before it is read, and no more than `budget` bytes are read.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_Budget(0), m_Next(text.data()), m_End(text.data() + text.size()) {}

    LineReader(const fs::path& path, std::uint64_t largest, std::uint64_t budget) : m_Budget(budget) {
        FileOpening opening;
        opening.largest = largest;
        try {
            m_File.emplace(path, opening);
        } catch (const SystemFileError& error) {
            throw std::runtime_error("The scan record \"" + Utf8FromPath(path) + "\" cannot be read: " + error.Reason() + ".");
        } catch (const std::runtime_error& error) {  // not a regular file, or too large
            throw std::runtime_error("The scan record \"" + Utf8FromPath(path) + "\" is refused: " + error.what() + ".");
        }
    }

    // The next whole line (without its line feed); `tooLong` when it had more than kLongestLine
    // bytes (only the start is kept). False at the end, where a last line without its line feed
    // was cut short and does not count.
    bool Next(std::string& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        for (int c; (c = Get()) >= 0;) {
            if (c == '\n') return true;
            if (line.size() < kLongestLine) line += static_cast<char>(c);
            else tooLong = true;
        }
        return false;
    }

private:
    int Get() {
        if (m_Next == m_End) {
            if (!m_File) return -1;
            const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof m_Buffer, m_Budget));
            const std::size_t got = wanted == 0 ? 0 : m_File->Read(m_Buffer, wanted);
            if (got == 0) return -1;
            m_Budget -= got;
            m_Next = m_Buffer;
            m_End = m_Buffer + got;
        }
        return static_cast<unsigned char>(*m_Next++);
    }

    std::optional<RegularFile> m_File;
    std::uint64_t m_Budget;
    char m_Buffer[65536];
    const char* m_Next = m_Buffer;
    const char* m_End = m_Buffer;
};

// Why a record line is not believed, or empty; `unit` and `checksum` are set when it is.
std::string CheckRecord(std::string_view line, bool tooLong, const ScanGrid& grid, Shard shard, const UnitStore& store,
                        std::int64_t& unit, std::uint64_t& checksum) {
    const auto text = tooLong ? std::nullopt : Checked(line, false);
    const std::size_t space = text ? text->find(' ') : std::string_view::npos;
    if (!text || space == std::string_view::npos || !ReadNumber(text->substr(0, space), unit) ||
        text->size() - space - 1 != 16 || !ReadNumber(text->substr(space + 1), checksum, 16)) {
        return "the line is damaged (it is not a unit with its checksum)";
    }
    const std::int64_t units = UnitCount(grid);
    if (unit >= units) return "unit " + std::to_string(unit) + " is not one of the scan's " + std::to_string(units) + " units";
    if (!shard.Holds(unit)) return "unit " + std::to_string(unit) + " is not one of shard " +
                                   std::to_string(shard.index) + "/" + std::to_string(shard.count) + "'s units";
    std::string problem = store.Check(unit, checksum);
    return problem.empty() ? problem : "unit " + std::to_string(unit) + ": " + problem;
}

}  // namespace

std::string JournalHeaderLine(const JournalHeader& header) {
    return WithChecksum(std::string(kMagic) + " grid " + header.fingerprint + " shard " +
                            std::to_string(header.shard.index) + "/" + std::to_string(header.shard.count),
                        true) + "\n";
}

std::string JournalRecordLine(std::int64_t unit, std::uint64_t checksum) {
    return WithChecksum(std::to_string(unit) + " " + Hex16(checksum), false) + "\n";
}

std::uint64_t ScanJournal::LargestFile(std::int64_t units) {
    // And a MiB to spare, so that a few damaged lines of any length are named as such.
    return (static_cast<std::uint64_t>(units) + 1) * (kLongestLine + 1) + (1u << 20);
}

bool ScanJournal::Exists(const fs::path& directory) {
    std::error_code error;
    return fs::exists(fs::symlink_status(directory / kFileName, error));
}

namespace {

std::optional<JournalHeader> HeaderOf(LineReader& reader, const std::string& name) {
    std::string line;
    bool tooLong = false;
    if (!reader.Next(line, tooLong)) {
        // Cut short before its line feed: the start of a header of ours, or something else.
        if (std::string_view(line).substr(0, kMagic.size()) == kMagic.substr(0, std::min(line.size(), kMagic.size())) && !tooLong) {
            return std::nullopt;
        }
    } else if (auto header = tooLong ? std::nullopt : ParseHeaderLine(line, name)) {
        return header;
    }
    throw std::runtime_error("\"" + name + "\" is not the record of a raftmere-sim scan, or its first line "
                             "is damaged.");
}

JournalState RecordsOf(LineReader& reader, const ScanGrid& grid, const JournalHeader& header, const UnitStore& store) {
    JournalState state{FinishedUnits(header.shard, UnitCount(grid)), {}, 0};
    std::string line;
    bool tooLong = false;
    if (!reader.Next(line, tooLong)) return state;  // the header line, checked by ReadHeader
    for (std::int64_t number = 2; reader.Next(line, tooLong); ++number) {
        std::int64_t unit = 0;
        std::uint64_t checksum = 0;
        const std::string problem = CheckRecord(line, tooLong, grid, header.shard, store, unit, checksum);
        if (!problem.empty()) {
            if (state.problems.size() < ScanJournal::kProblemsListed) {
                state.problems.push_back("line " + std::to_string(number) + ": " + problem);
            }
            ++state.problemCount;
            continue;
        }
        state.finished.Add(unit);
    }
    return state;
}

}  // namespace

std::optional<JournalHeader> ScanJournal::ReadHeader(const fs::path& directory) {
    const fs::path path = directory / kFileName;
    // The header line and one byte more tell a header, however large the file.
    LineReader reader(path, std::numeric_limits<std::uint64_t>::max(), kLongestLine + 1);
    return HeaderOf(reader, Utf8FromPath(path));
}

JournalState ScanJournal::Read(const fs::path& directory, const ScanGrid& grid, const JournalHeader& header,
                               const UnitStore& store) {
    const std::uint64_t largest = LargestFile(header.shard.UnitsOf(UnitCount(grid)));
    LineReader reader(directory / kFileName, largest, largest);
    return RecordsOf(reader, grid, header, store);
}

std::optional<JournalHeader> ScanJournal::ParseHeader(std::string_view text, const std::string& name) {
    LineReader reader(text);
    return HeaderOf(reader, name);
}

JournalState ScanJournal::Parse(std::string_view text, const ScanGrid& grid, const JournalHeader& header,
                                const UnitStore& store) {
    LineReader reader(text);
    return RecordsOf(reader, grid, header, store);
}

ScanJournal::ScanJournal(const fs::path& directory, const JournalHeader& header)
    : m_Path(directory / kFileName), m_LastSync(NowMs()) {
    try {
        m_File.emplace(m_Path, JournalFile::Mode::CreateNew);
    } catch (const JournalFileError& error) {
        Fail(error);
    }
    Write(JournalHeaderLine(header));
    Sync();
}

ScanJournal::ScanJournal(const fs::path& directory, const JournalHeader& header, std::int64_t units,
                         const JournalState& state, const UnitStore& store)
    : m_Path(directory / kFileName), m_LastSync(NowMs()) {
    // Written beside and renamed over the old one, so that a crash leaves one or the other whole.
    try {
        m_File.emplace(directory / (std::string(kFileName) + ".new"), JournalFile::Mode::Replace);
    } catch (const JournalFileError& error) {
        Fail(error);
    }
    std::string text = JournalHeaderLine(header);
    for (std::int64_t unit = header.shard.index - 1; unit < units; unit += header.shard.count) {
        if (!state.finished.Has(unit)) continue;
        text += JournalRecordLine(unit, store.SealedChecksum(unit));
        if (text.size() > (1u << 20)) {
            Write(text);
            text.clear();
        }
    }
    Write(text);
    Sync();
    try {
        m_File->MoveTo(m_Path);
    } catch (const JournalFileError& error) {
        Fail(error);
    }
}

void ScanJournal::Write(const std::string& text) {
    try {
        m_File->Append(text);
    } catch (const JournalFileError& error) {
        Fail(error);
    }
}

void ScanJournal::Append(std::int64_t unit, std::uint64_t checksum) {
    Write(JournalRecordLine(unit, checksum));
}

bool ScanJournal::SyncDue() const { return NowMs() - m_LastSync >= 1000; }

void ScanJournal::Sync() {
    try {
        m_File->Sync();
    } catch (const JournalFileError& error) {
        Fail(error);
    }
    m_LastSync = NowMs();
}

void ScanJournal::Fail(const JournalFileError& error) const {
    throw std::runtime_error("The scan record \"" + Utf8FromPath(m_Path) + "\" cannot be " + error.Failed() + ": " +
                             error.Reason() + ".");
}

}  // namespace scan
