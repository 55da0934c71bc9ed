/*
 * Checks that a run whose data file or picture cannot be made fails with exit code 1. The failure
 * is reported in standard error with the path and the reason, and the run claims no save. The
 * directory must be left holding only the earlier data file, unchanged. Each parameterised case
 * adds arguments to a 10×10 sweep and lists the message fragments expected. Some cases also hold
 * an exclusive lock on the data file for the whole run. A separate test puts a directory where the
 * first kept copy would be written.
 */
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// Written before every run, so each case can check that the earlier file survives byte for byte.
const std::string kEarlierRunData = "an earlier run's data\n";

// Holds a file open with an exclusive lock, as another run of the program would.
class HeldFile {
public:
    // No O_CREAT, so the file must already exist. LOCK_NB makes the constructor throw instead of
    // waiting if the lock is taken. The lock ends when the destructor closes the descriptor.
    explicit HeldFile(const std::filesystem::path& path) : m_Fd(::open(path.c_str(), O_RDWR)) {
        if (m_Fd < 0 || ::flock(m_Fd, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot hold the file");
    }
    ~HeldFile() { ::close(m_Fd); }

private:
    int m_Fd;
};

struct FailedFileCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> errorParts;  // the path and the reason
    bool holdDataFile;
};

std::ostream& operator<<(std::ostream& out, const FailedFileCase& c) { return out << c.name; }

class FailedFileTest : public testing::TestWithParam<FailedFileCase> {};

TEST_P(FailedFileTest, ReportsThePathAndReasonAndSavesNothing) {
    const FailedFileCase& c = GetParam();
    ScratchDirectory dir;
    WriteFile(dir / kDataFile, kEarlierRunData);
    // Emplaced only for the cases that ask for it, and kept locked until the test ends, past the
    // run.
    std::optional<HeldFile> held;
    if (c.holdDataFile) held.emplace(dir / kDataFile);
    std::vector<std::string> arguments{"--nx", "10", "--ny", "10"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

    const CliResult result = RunCli(dir.Path(), arguments);
    EXPECT_EQ(result.exitCode, 1);
    for (const std::string& part : c.errorParts) {
        EXPECT_NE(result.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << result.err;
    }
    EXPECT_EQ(result.out.find("Data was saved"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(dir / kDataFile), kEarlierRunData);
    // The data file must be the only entry, so no temporary or partial file may remain.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Simulation Data.txt"});
}

// The lambda names each instance after its case, such as "Files/FailedFileTest.OutputUnderProc/0".
INSTANTIATE_TEST_SUITE_P(
    Files, FailedFileTest,
    testing::Values(
        FailedFileCase{"OutputInMissingDirectory",
                       {"--output", "missing/data.txt"},
                       {"\"missing/data.txt\"", "No such file or directory"},
                       false},
        FailedFileCase{"OutputUnderProc", {"--output", "/proc/data.txt"}, {"\"/proc/data.txt\" cannot be created"}, false},
        FailedFileCase{"DataFileHeldByAnotherWriter", {}, {"\"Simulation Data.txt\"", "another program holds it"}, true},
        FailedFileCase{"HeldAlsoInPictureMode", {"--picture"}, {"\"Simulation Data.txt\"", "another program holds it"}, true},
        // Checked before the run, so the earlier data file stays as it was.
        FailedFileCase{"PngInMissingDirectory",
                       {"--picture", "--png", "missing/p.png"},
                       {"\"missing/p.png\"", "No such file or directory"},
                       false}),
    [](const testing::TestParamInfo<FailedFileCase>& info) { return info.param.name; });

TEST(FailedRunTest, KeptCopyThatCannotBeWrittenFailsTheRunAndLeavesNoPartialFile) {
    ScratchDirectory dir;
    // A non-empty directory in the way of the first kept copy.
    std::filesystem::create_directories(dir / "Simulation Data.run1.txt" / "blocked");
    const CliResult result = RunCli(dir.Path(), {"--nx", "10", "--ny", "10", "--runs", "2", "--keep-runs"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("The kept copy \"Simulation Data.run1.txt\" cannot be created: Is a directory."),
              std::string::npos)
        << result.err;
    // The first run's files go in place together or not at all, and no second run follows.
    EXPECT_EQ(result.out, "");
    // Only the blocking directory remains: no data file, no second kept copy and no temporary
    // file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Simulation Data.run1.txt"});
}

}  // namespace
