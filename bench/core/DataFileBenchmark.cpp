// What writing beside the target and renaming costs against writing the file in place, for a
// sweep's data file (54 lines) and a PNG-sized buffer, in one run:  build/bin/data_file_benchmark
// The files go to a scratch folder in the current directory, so run it where data files go.
#include "core/ReplacingFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kDataFileBytes = 3300;       // a default sweep's file
constexpr std::size_t kPngBytes = 1024 * 1024;     // a large lattice picture

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = "data-file-benchmark-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_Path = std::filesystem::absolute(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_Path); }
    std::string File() const { return (m_Path / "Simulation Data.txt").string(); }

private:
    std::filesystem::path m_Path;
};

// The earlier way: truncate the file and write into it.
void InPlace(benchmark::State& state) {
    const ScratchFolder folder;
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        const int fd = ::open(folder.File().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        ::close(fd);
    }
}

// Beside the file, flushed to disk, renamed over it.
void Replacing(benchmark::State& state) {
    const ScratchFolder folder;
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) ReplacingFile::WriteWhole(folder.File(), bytes);
}

}  // namespace

BENCHMARK(InPlace)->Arg(kDataFileBytes)->Arg(kPngBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Replacing)->Arg(kDataFileBytes)->Arg(kPngBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
