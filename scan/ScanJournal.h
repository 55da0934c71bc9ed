#pragma once

#include "scan/JournalFile.h"
#include "scan/ScanUnits.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scan {

// The record of a scan in its output directory: which grid and which shard it runs, and every
// unit as it finishes, appended and synced, so that an interrupted scan loses only the units
// under way. A shard's journal is its partial result.
struct JournalContents {
    std::string fingerprint;  // of the grid's text
    Shard shard;
    std::vector<UnitRecord> records;  // in the order they finished, each unit once
};

class ScanJournal {
public:
    static constexpr const char* kFileName = "finished-units.log";

    // Whether `directory` holds a journal.
    static bool Exists(const std::filesystem::path& directory);
    // Reads the journal of `directory`. A last line cut short (a crash while writing) is left
    // out; anything else damaged throws std::runtime_error naming the file and the line.
    static JournalContents Read(const std::filesystem::path& directory);

    // Starts a new journal, or continues the one there after its last whole record. Holds it
    // locked while it lives; throws std::runtime_error when another scan holds it.
    ScanJournal(const std::filesystem::path& directory, const std::string& fingerprint, Shard shard, bool resume);
    ScanJournal(const ScanJournal&) = delete;
    ScanJournal& operator=(const ScanJournal&) = delete;

    // Throws std::runtime_error when the record cannot be written.
    void Append(const UnitRecord& record);

private:
    std::filesystem::path m_Path;
    std::optional<JournalFile> m_File;
};

// A short fixed-length digest of a text (64-bit FNV-1a, in hexadecimal).
std::string Fingerprint(const std::string& text);

}  // namespace scan
