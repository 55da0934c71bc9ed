/*
 * Collects data lines in a fixed buffer and writes them through a ReplacingFile, turning each
 * ReplacingFileError into a DataFileError. WriteLine copies into the buffer and writes it whenever
 * it fills. Complete and Commit both write the remainder first, and Commit then puts the data file
 * and the other files in place in one call.
 */
#include "core/SimulationDataFile.h"

#include "core/SimulationError.h"

#include <cstring>

namespace {

// The run reports every failure of its data file, and of the files committed with it, as a
// DataFileError; the message names the file.
template <typename Action>
decltype(auto) AsDataFileError(Action&& action) {
    try {
        // decltype(auto) passes the action's result through, so the constructor can build m_File
        // from the ReplacingFile the lambda returns.
        return action();
    } catch (const ReplacingFileError& error) {
        throw DataFileError(error.what());
    }
}

}  // namespace

SimulationDataFile::SimulationDataFile(std::string path)
    : m_File(AsDataFileError([&] { return ReplacingFile(std::move(path), "data file"); })) {}

void SimulationDataFile::WriteLine(std::string_view line) {
    while (!line.empty()) {
        const std::size_t room = kBufferSize - m_Used;
        // With 4000 bytes used and a 200-byte line, 96 bytes fill the buffer and are written, and
        // the other 104 are copied on the next pass.
        const std::size_t take = line.size() < room ? line.size() : room;
        std::memcpy(m_Buffer + m_Used, line.data(), take);
        m_Used += take;
        line.remove_prefix(take);
        if (m_Used == kBufferSize) WriteBuffer();
    }
}

const ReplacingFile& SimulationDataFile::Complete() {
    WriteBuffer();
    return m_File;
}

void SimulationDataFile::Commit(const std::vector<ReplacingFile*>& others) {
    WriteBuffer();
    // The data file heads the list, ahead of the other files.
    std::vector<ReplacingFile*> files{&m_File};
    files.insert(files.end(), others.begin(), others.end());
    AsDataFileError([&] { ReplacingFile::CommitTogether(files); });
}

void SimulationDataFile::WriteBuffer() {
    AsDataFileError([&] { m_File.Write(std::string_view(m_Buffer, m_Used)); });
    m_Used = 0;
}
