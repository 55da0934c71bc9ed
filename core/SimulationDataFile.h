#pragma once

#include "core/ReplacingFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Writer of the data file. Lines go as raw bytes through a 4096-byte buffer into a new file
// beside the data file (ReplacingFile), which takes the data file's place only on Commit:
// until then an earlier data file stays as it was, and a writer destroyed before Commit leaves
// no trace. Every failure throws DataFileError naming the path and the system's reason.
class SimulationDataFile {
public:
    static constexpr std::size_t kBufferSize = 4096;
    static constexpr const char* kDefaultName = "Simulation Data.txt";

    // Another writer that holds the data file makes this fail without touching its content.
    explicit SimulationDataFile(std::string path);
    SimulationDataFile(const SimulationDataFile&) = delete;
    SimulationDataFile& operator=(const SimulationDataFile&) = delete;

    void WriteLine(std::string_view line);
    // Writes the buffered remainder: the new file, not yet in place, holds every line now.
    const ReplacingFile& Complete();
    // The buffered remainder is written, flushed to disk, and the file put in place, together
    // with `others` (ReplacingFile::CommitTogether): when any of them fails, none changes. The
    // data file stays held (locked against a second writer) until the writer is destroyed.
    void Commit(const std::vector<ReplacingFile*>& others = {});

private:
    void WriteBuffer();

    ReplacingFile m_File;
    char m_Buffer[kBufferSize];
    std::size_t m_Used = 0;
};
