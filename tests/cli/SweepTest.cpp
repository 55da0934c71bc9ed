/*
 * Tests that run the simulator's command line in scratch directories and check the data file it
 * writes and the messages it prints. They cover the default sweep, the options in both spellings,
 * a German locale, repeated runs with kept copies, a closed standard output, the names of kept run
 * files, and progress shown on a terminal. Each test starts the program through RunCli or
 * RunCliWithTerminal. It then compares the directory listing from Entries and the file text, split
 * into lines, with exact expected strings.
 */
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Printed once per run: two runs give it twice.
const std::string kDataSaved = "Data was saved in Simulation Data\n";

// Gives the first seven characters of a data row, formatted to width 6 with three decimals plus a
// comma. For example, k = 5 gives " 0.050," and k = 50 gives " 0.500,".
std::string SweepComposition(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%6.3f,", k * 0.01);
    return text;
}

TEST(SweepTest, DefaultSweepWritesTheKnownFileTheSameInEveryFreshProcess) {
    ScratchDirectory first;
    const CliResult result = RunCli(first.Path(), {});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, kDataSaved);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(first.Entries(), std::vector<std::string>{"Simulation Data.txt"});

    const std::string data = ReadFile(first / kDataFile);
    EXPECT_EQ(data.find('\r'), std::string::npos);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\n');
    const std::vector<std::string> lines = SplitLines(data);
    // There are three header lines, then one row for each of the 51 compositions k = 0..50, so
    // lines[3 + 50] is the last line, index 53.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35");
    EXPECT_EQ(lines[1], "VLdDPPC= 1.22300  VLoDPPC= 1.20000  VLdChol= 0.63000   VLoChol= 0.66000");
    EXPECT_EQ(lines[2], "Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol");
    // At composition 0, mDPPC is half the lattice sites (2000 * 2000 / 2), and AveMolVol equals
    // VLdDPPC.
    EXPECT_EQ(lines[3], " 0.000,  2000000,  0,  2000000,  0, 0, 0, 0,  0.00000,   1.2230000");
    for (int k = 0; k <= 50; ++k) {
        EXPECT_EQ(lines[3 + k].substr(0, 7), SweepComposition(k)) << "composition " << k;
    }

    // A second fresh process must give the same bytes, so the first run does not depend on
    // anything that changes between processes.
    ScratchDirectory second;
    ASSERT_EQ(RunCli(second.Path(), {}).exitCode, 0);
    EXPECT_EQ(ReadFile(second / kDataFile), data);
}

TEST(SweepTest, OptionsReachTheDataFileInBothSpellings) {
    ScratchDirectory dir;
    const CliResult result =
        RunCli(dir.Path(), {"--nx=30", "--ny", "20", "--dx=3", "--dy", "4", "--xcrit=0.5", "--vld-dppc", "1.1",
                            "--vlo-dppc=1.0", "--vld-chol", "0.5", "--vlo-chol=0.55", "--output", "run.csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"run.csv"});
    const std::vector<std::string> lines = SplitLines(ReadFile(dir / "run.csv"));
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "Lattice  30 x 20   Domain  3 x 4   Xcrit= 0.50");
    EXPECT_EQ(lines[1], "VLdDPPC= 1.10000  VLoDPPC= 1.00000  VLdChol= 0.50000   VLoChol= 0.55000");
    // Half of 30 * 20 sites gives 300, and AveMolVol follows the 1.1 given for --vld-dppc.
    EXPECT_EQ(lines[3], " 0.000,  300,  0,  300,  0, 0, 0, 0,  0.00000,   1.1000000");
}

TEST(SweepTest, NumbersUseAFullStopWhateverTheLocale) {
    const std::vector<std::string> german{"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
    ScratchDirectory dir;
    // Under a German locale, output must still use full stops, not decimal commas.
    const CliResult result = RunCli(dir.Path(), {"--nx", "10", "--ny", "10", "--xcrit", "0.5", "--vld-dppc=1.5"},
                                    StandardOutput::Captured, german);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = SplitLines(ReadFile(dir / kDataFile));
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "Lattice  10 x 10   Domain  5 x 5   Xcrit= 0.50");
    EXPECT_EQ(lines[1], "VLdDPPC= 1.50000  VLoDPPC= 1.20000  VLdChol= 0.63000   VLoChol= 0.66000");
    EXPECT_EQ(lines[3], " 0.000,  50,  0,  50,  0, 0, 0, 0,  0.00000,   1.5000000");

    // A decimal comma on the command line is refused with exit code 2, even in this locale.
    const CliResult comma = RunCli(dir.Path(), {"--xcrit", "0,5"}, StandardOutput::Captured, german);
    EXPECT_EQ(comma.exitCode, 2);
}

TEST(SweepTest, RepeatedRunsContinueTheGeneratorAndCanKeepEveryRun) {
    const std::vector<std::string> lattice{"--nx", "60", "--ny", "60"};
    // This puts the 60 x 60 lattice options in front of the extra arguments, so all three runs
    // share one lattice.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), lattice.begin(), lattice.end());
        return more;
    };
    ScratchDirectory single, kept, plain;
    // A single run gives the file that a first run must reproduce.
    ASSERT_EQ(RunCli(single.Path(), lattice).exitCode, 0);
    const CliResult keptResult = RunCli(kept.Path(), with({"--runs", "2", "--keep-runs"}));
    ASSERT_EQ(keptResult.exitCode, 0) << keptResult.err;
    const CliResult plainResult = RunCli(plain.Path(), with({"--runs=2"}));
    ASSERT_EQ(plainResult.exitCode, 0) << plainResult.err;

    EXPECT_EQ(keptResult.out, kDataSaved + kDataSaved);
    EXPECT_EQ(kept.Entries(),
              (std::vector<std::string>{"Simulation Data.run1.txt", "Simulation Data.run2.txt", "Simulation Data.txt"}));
    EXPECT_EQ(plain.Entries(), std::vector<std::string>{"Simulation Data.txt"});

    const std::string firstRun = ReadFile(kept / "Simulation Data.run1.txt");
    const std::string secondRun = ReadFile(kept / "Simulation Data.run2.txt");
    // The first run of a process is always the same; the output is left with the last run.
    EXPECT_EQ(firstRun, ReadFile(single / kDataFile));
    EXPECT_EQ(ReadFile(kept / kDataFile), secondRun);
    EXPECT_EQ(ReadFile(plain / kDataFile), secondRun);

    const std::vector<std::string> first = SplitLines(firstRun);
    const std::vector<std::string> second = SplitLines(secondRun);
    ASSERT_EQ(first.size(), 54u);
    ASSERT_EQ(second.size(), 54u);
    // The three header lines and the composition-0 row are the same in both runs.
    for (int line = 0; line < 4; ++line) EXPECT_EQ(first[line], second[line]) << "line " << line + 1;
    int differing = 0;
    // The 50 rows after that are compared one by one, and more than half of them must change.
    for (int line = 4; line < 54; ++line) differing += first[line] != second[line];
    EXPECT_GT(differing, 25) << "the second run must draw new random placements";
}

TEST(SweepTest, ClosedStandardOutputLeavesTheDataFileIntact) {
    const std::vector<std::string> arguments{"--nx", "10", "--ny", "10"};
    ScratchDirectory closed, captured;
    // With standard output closed, the run must still succeed.
    const CliResult result = RunCli(closed.Path(), arguments, StandardOutput::Closed);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(RunCli(captured.Path(), arguments).exitCode, 0);
    // The message has nowhere to go; it must not end up in the data file.
    EXPECT_EQ(ReadFile(closed / kDataFile), ReadFile(captured / kDataFile));
}

// The expected listing of the directory after the run, in the order Entries returns.
struct KeptNamesCase {
    std::string output;
    int runs;
    std::vector<std::string> entries;
};

// This lets gtest name the failing case by its arguments.
std::ostream& operator<<(std::ostream& out, const KeptNamesCase& c) {
    return out << "--output " << c.output << " --runs " << c.runs;
}

class KeptRunNamesTest : public testing::TestWithParam<KeptNamesCase> {};

TEST_P(KeptRunNamesTest, RunNumberGoesBeforeTheExtension) {
    const KeptNamesCase& c = GetParam();
    ScratchDirectory dir;
    const CliResult result = RunCli(dir.Path(), {"--nx", "10", "--ny", "10", "--runs", std::to_string(c.runs),
                                                 "--keep-runs", "--output", c.output});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dir.Entries(), c.entries);
}

// With no extension, or only a leading dot, the run number is added at the end. Only the last dot
// splits the name from its extension, and ten runs pad the numbers to two digits.
INSTANTIATE_TEST_SUITE_P(
    Names, KeptRunNamesTest,
    testing::Values(KeptNamesCase{"results", 2, {"results", "results.run1", "results.run2"}},
                    KeptNamesCase{".hidden", 1, {".hidden", ".hidden.run1"}},
                    KeptNamesCase{"a.b.csv", 1, {"a.b.csv", "a.b.run1.csv"}},
                    KeptNamesCase{"batch.csv", 10,
                                  {"batch.csv", "batch.run01.csv", "batch.run02.csv", "batch.run03.csv",
                                   "batch.run04.csv", "batch.run05.csv", "batch.run06.csv", "batch.run07.csv",
                                   "batch.run08.csv", "batch.run09.csv", "batch.run10.csv"}}));

TEST(SweepTest, ProgressAppearsOnATerminalOnly) {
    ScratchDirectory dir;
    // Progress lines go to standard error on a terminal and name both the run and the composition.
    const CliResult result = RunCliWithTerminal(dir.Path(), {"--nx", "20", "--ny", "20", "--runs", "2"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("run 1 of 2: composition 1 of 51"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("run 2 of 2: composition 51 of 51"), std::string::npos) << result.err;
    // Standard output carries the messages alone, whatever standard error is.
    EXPECT_EQ(result.out, kDataSaved + kDataSaved);

    // When piped, the same run writes nothing to standard error.
    const CliResult piped = RunCli(dir.Path(), {"--nx", "20", "--ny", "20", "--runs", "2"});
    ASSERT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
}

}  // namespace
