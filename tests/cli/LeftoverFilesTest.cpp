// A run killed (kill -9) while its new files have names beside their targets leaves those
// ("<name>.partial-<pid>-<n>"); the next run on the same files removes them, and nothing else.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Partial(const std::string& name, pid_t pid, int n) {
    return name + ".partial-" + std::to_string(pid) + "-" + std::to_string(n);
}

struct LeftoverCase {
    const char* name;
    fs::path folder;                           // of the leftovers, within the test's directory
    std::function<void(const ScratchDirectory&)> before;  // a scan to resume, say
    std::vector<std::string> arguments;
    std::vector<std::string> files;            // the run's files in `folder`: leftovers of a killed run
};

const LeftoverCase kCases[] = {
    {"ARunWithItsDomainsTable", ".", nullptr,
     {"--nx", "100", "--ny", "100", "--domains", "d.csv"},
     {"Simulation Data.txt", "d.csv"}},
    {"AScanResumed", "out",
     [](const ScratchDirectory& dir) {
         WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
         // Stopped where a kill during its last files leaves it: every unit finished, no tables.
         ASSERT_EQ(RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out"}).exitCode, 0);
         for (const char* table : {"runs.csv", "summary.csv", "manifest.toml"}) fs::remove(dir / "out" / table);
     },
     {"scan", "grid.toml", "--out", "out", "--resume"},
     {"runs.csv", "summary.csv", "manifest.toml"}},
};

std::ostream& operator<<(std::ostream& out, const LeftoverCase& c) { return out << c.name; }

class LeftoverFilesTest : public testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverFilesTest, TheNextRunRemovesAKilledRunsNewFilesAndNothingElse) {
    const LeftoverCase& c = GetParam();
    ScratchDirectory dir;
    if (c.before) c.before(dir);
    const fs::path folder = dir.Path() / c.folder;
    const pid_t ended = EndedProcessId();
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        WriteFile(folder / Partial(c.files[i], ended, static_cast<int>(i)), "half of a new file");
        // Not the run's: another file's, and one of a process that still runs (this test's).
        kept.push_back(Partial("notes.txt", ended, static_cast<int>(i)));
        kept.push_back(Partial(c.files[i], ::getpid(), static_cast<int>(i)));
    }
    for (const std::string& name : kept) WriteFile(folder / name, "not the run's to remove");
    std::vector<std::string> expected = DirectoryEntries(folder);
    std::erase_if(expected, [](const std::string& name) { return name.find(".partial-") != std::string::npos; });
    expected.insert(expected.end(), kept.begin(), kept.end());
    for (const std::string& file : c.files) {
        if (std::find(expected.begin(), expected.end(), file) == expected.end()) expected.push_back(file);
    }
    std::sort(expected.begin(), expected.end());

    const CliResult result = RunCli(dir.Path(), c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(DirectoryEntries(folder), expected);
    for (const std::string& name : kept) EXPECT_EQ(ReadFile(folder / name), "not the run's to remove");
}

INSTANTIATE_TEST_SUITE_P(Runs, LeftoverFilesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

}  // namespace
