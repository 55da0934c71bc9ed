#pragma once

#include "scan/JournalFile.h"
#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scan {

class UnitStore;

// The record of a scan in its output directory: which grid and shard it runs (the header line)
// and a line for each unit as it finishes: the unit's number and the checksum of its results in
// the UnitStore, each line with a checksum of its own. Some 40 bytes a unit, whatever the unit
// holds. Lines are written as units finish and flushed to disk at least every second, so a scan
// that is killed loses only the units under way and those of its last second.
struct JournalHeader {
    std::string fingerprint;  // of the grid's text
    Shard shard;
};

// Which units of a shard have finished: one bit for each unit the shard holds.
class FinishedUnits {
public:
    FinishedUnits(Shard shard, std::int64_t units)
        : m_Shard(shard), m_Bits(static_cast<std::size_t>(shard.UnitsOf(units)), false) {}
    bool Has(std::int64_t unit) const { return m_Bits[Place(unit)]; }
    // False when it was there already.
    bool Add(std::int64_t unit) {
        if (m_Bits[Place(unit)]) return false;
        m_Bits[Place(unit)] = true;
        ++m_Count;
        return true;
    }
    std::int64_t Count() const { return m_Count; }

private:
    std::size_t Place(std::int64_t unit) const { return static_cast<std::size_t>(m_Shard.PlaceOf(unit)); }
    Shard m_Shard;
    std::vector<bool> m_Bits;
    std::int64_t m_Count = 0;
};

// What a journal says, each record checked against the grid and the results it names.
struct JournalState {
    FinishedUnits finished;
    std::vector<std::string> problems;  // "line 7: ...": the first few records not believed
    std::int64_t problemCount = 0;
};

class ScanJournal {
public:
    static constexpr const char* kFileName = "finished-units.log";
    static constexpr std::size_t kProblemsListed = 5;

    static bool Exists(const std::filesystem::path& directory);
    // The most bytes a journal of a shard of `units` units can have: a header and a line for each
    // unit, each line up to the longest that is read at all, and a MiB to spare. A larger file is
    // no journal of that shard and is refused before it is read.
    static std::uint64_t LargestFile(std::int64_t units);
    // The header; nothing when the file was cut short before the header was whole (a scan killed
    // as it began). Throws std::runtime_error when the file cannot be read, is not a regular file
    // (a link, a FIFO, a device, a directory) or is not a journal; reads no further than the
    // header's line.
    static std::optional<JournalHeader> ReadHeader(const std::filesystem::path& directory);
    // Every record checked: well formed, its own checksum right, its unit one of the grid's and
    // the shard's, its results in `store` whole, sealed with its checksum and ones the simulation
    // can give. A line cut short at the end (a crash while writing) counts as no record. Throws
    // std::runtime_error naming the file when it cannot be read, is not a regular file or is
    // larger than LargestFile.
    static JournalState Read(const std::filesystem::path& directory, const ScanGrid& grid, const JournalHeader& header,
                             const UnitStore& store);
    // The same two from a journal's bytes in memory (`name` is used in messages).
    static std::optional<JournalHeader> ParseHeader(std::string_view text, const std::string& name);
    static JournalState Parse(std::string_view text, const ScanGrid& grid, const JournalHeader& header,
                              const UnitStore& store);

    // A new journal with its header (fails when one is there), or, with `state`, the journal
    // written anew holding the finished units of `state` only (the rest is dropped), put in
    // place of the old one at once. Throws std::runtime_error naming the file.
    ScanJournal(const std::filesystem::path& directory, const JournalHeader& header);
    ScanJournal(const std::filesystem::path& directory, const JournalHeader& header, std::int64_t units,
                const JournalState& state, const UnitStore& store);

    // Records a finished unit (its results in the store first): written at once, flushed to disk
    // by Sync, which the scan calls when SyncDue says a second has passed, and at its end.
    void Append(std::int64_t unit, std::uint64_t checksum);
    bool SyncDue() const;
    void Sync();

private:
    void Write(const std::string& text);
    [[noreturn]] void Fail(const JournalFileError& error) const;

    std::filesystem::path m_Path;
    std::optional<JournalFile> m_File;
    std::int64_t m_LastSync = 0;  // steady clock, milliseconds
};

// The journal's header line and a record line, with their checksums; for tests.
std::string JournalHeaderLine(const JournalHeader& header);
std::string JournalRecordLine(std::int64_t unit, std::uint64_t checksum);

}  // namespace scan
