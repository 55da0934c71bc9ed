#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writer of the data file: created anew (truncated) for exclusive writing, lines written as
// raw bytes through a 4096-byte buffer, the remainder written when flushed or closed.
// Every failure throws DataFileError naming the path and the system's reason.
class SimulationDataFile {
public:
    static constexpr std::size_t kBufferSize = 4096;
    static constexpr const char* kDefaultName = "Simulation Data.txt";

    // Creates or truncates the file. Another writer that holds it makes this fail without
    // touching its content.
    explicit SimulationDataFile(std::string path);
    ~SimulationDataFile();  // closes without reporting; call Close to learn of failures
    SimulationDataFile(const SimulationDataFile&) = delete;
    SimulationDataFile& operator=(const SimulationDataFile&) = delete;

    void WriteLine(std::string_view line);
    void Flush();      // the buffered remainder reaches the file
    void Close();      // flush, then close
    void Discard();    // close and remove an incomplete file, reporting nothing

private:
    void WriteAll(const char* data, std::size_t size);
    [[noreturn]] void Fail(const char* what, int error) const;

    std::string m_Path;
    int m_Fd = -1;
    char m_Buffer[kBufferSize];
    std::size_t m_Used = 0;
};
