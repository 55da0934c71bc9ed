#include "core/SimulationDataFile.h"

#include "core/SimulationError.h"

#include <cstring>

namespace {

// The run reports every failure of its data file as a DataFileError.
template <typename Action>
decltype(auto) AsDataFileError(Action&& action) {
    try {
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
        const std::size_t take = line.size() < room ? line.size() : room;
        std::memcpy(m_Buffer + m_Used, line.data(), take);
        m_Used += take;
        line.remove_prefix(take);
        if (m_Used == kBufferSize) WriteBuffer();
    }
}

void SimulationDataFile::Commit() {
    WriteBuffer();
    AsDataFileError([&] { m_File.Commit(); });
}

void SimulationDataFile::WriteBuffer() {
    AsDataFileError([&] { m_File.Write(std::string_view(m_Buffer, m_Used)); });
    m_Used = 0;
}
