#include "tests/cli/CliProcess.h"
#include "core/DataLines.h"
#include "core/RunResult.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <csignal>
#include <sys/resource.h>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Four sets of three replicates on small lattices: quick, yet several units per process; with
// their Lo domains, so that those too come out the same however the scan runs.
const std::string kGrid = R"(# small test grid
nx = 60
ny = 40
dx = [3, 5]
xcrit = [0.3, 0.4]
replicates = 3
domains = true
)";

const std::vector<std::string> kResultFiles = {"runs.csv",           "summary.csv",         "plots/mXLo.svg",
                                               "plots/mXLo.png",     "plots/AveMolVol.svg", "plots/AveMolVol.png",
                                               "plots/largest_share.svg", "plots/largest_share.png"};

CliResult Scan(const ScratchDirectory& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"scan", "grid.toml"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunCli(dir.Path(), arguments);
}

template <typename T>
T Parse(const std::string& text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The data lines of one replicate of set 1 of runs.csv, formatted as the data file formats them.
std::vector<std::string> DataLinesOfReplicate(const std::string& runsCsv, int replicate) {
    std::vector<std::string> lines;
    const std::vector<std::string> rows = SplitLines(runsCsv);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = CsvFields(rows[i]);
        if (f.size() != 22 || f[0] != "1" || Parse<int>(f[1]) != replicate) continue;
        RunResult r;
        r.Xc = Parse<double>(f[12]);
        std::int32_t* counts[] = {&r.mDPPC, &r.mChol, &r.mLdDPPC, &r.mLoDPPC, &r.mLdChol, &r.mLoChol, &r.nLo};
        for (int c = 0; c < 7; ++c) *counts[c] = Parse<std::int32_t>(f[13 + static_cast<std::size_t>(c)]);
        r.mXLo = Parse<double>(f[20]);
        r.AveMolVol = Parse<double>(f[21]);
        lines.push_back(FormatDataLine(r));
    }
    return lines;
}

void ExpectSameResults(const fs::path& expected, const fs::path& actual, const std::string& how) {
    for (const std::string& file : kResultFiles) {
        ASSERT_TRUE(fs::exists(actual / file)) << how << ": " << file << " missing";
        EXPECT_TRUE(ReadFile(expected / file) == ReadFile(actual / file)) << how << ": " << file << " differs";
    }
}

// One whole scan of the small grid in one process, shared by the tests that compare other
// ways of running it.
class SameScanTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = new ScratchDirectory;
        WriteFile(*s_Dir / "grid.toml", kGrid);
        const CliResult whole = Scan(*s_Dir, {"--out", "whole"});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_EQ(whole.err, "");
        EXPECT_EQ(SplitLines(ReadFile(*s_Dir / "whole/runs.csv")).size(), 1u + 4 * 3 * 51);
        EXPECT_EQ(SplitLines(ReadFile(*s_Dir / "whole/summary.csv")).size(), 1u + 4 * 51);
    }
    static void TearDownTestSuite() {
        delete s_Dir;
        s_Dir = nullptr;
    }
    const ScratchDirectory& Dir() const { return *s_Dir; }

private:
    static ScratchDirectory* s_Dir;
};
ScratchDirectory* SameScanTest::s_Dir = nullptr;

TEST_F(SameScanTest, ThreeMergedShardsGiveTheSameFiles) {
    for (const std::string shard : {"1", "2", "3"}) {
        const CliResult part = Scan(Dir(), {"--shard", shard + "/3", "--out", "shard" + shard});
        ASSERT_EQ(part.exitCode, 0) << part.err;
        EXPECT_FALSE(fs::exists(Dir() / ("shard" + shard) / "runs.csv")) << "a shard writes no results";
    }
    const CliResult merged = RunCli(Dir().Path(), {"merge", "shard3", "shard1", "shard2", "--out", "merged"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    ExpectSameResults(Dir() / "whole", Dir() / "merged", "merged shards");
    EXPECT_NE(ReadFile(Dir() / "merged/manifest.toml").find("command = \"merge\""), std::string::npos);
}

TEST_F(SameScanTest, AScanResumedAfterACrashGivesTheSameFiles) {
    // Two units recorded, the third cut short in the middle of its line.
    const std::vector<std::string> journal = SplitLines(ReadFile(Dir() / "whole/finished-units.log"));
    ASSERT_EQ(journal.size(), 3u + 4);
    fs::create_directory(Dir() / "resumed");
    fs::copy_file(Dir() / "whole/grid.toml", Dir() / "resumed/grid.toml");
    WriteFile(Dir() / "resumed/finished-units.log", journal[0] + "\n" + journal[1] + "\n" + journal[2] + "\n" +
                                                        journal[3] + "\n" + journal[4] + "\n" + journal[5].substr(0, 300));
    const CliResult resumed = Scan(Dir(), {"--out", "resumed", "--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    ExpectSameResults(Dir() / "whole", Dir() / "resumed", "resumed scan");
    EXPECT_EQ(SplitLines(ReadFile(Dir() / "resumed/finished-units.log")).size(), 3u + 4) << "each unit recorded once";
}

TEST_F(SameScanTest, ThreeMpiRanksGiveTheSameFiles) {
#ifdef RAFTMERE_MPIEXEC
    std::vector<std::string> mpi = {"--allow-run-as-root", "--oversubscribe", "-n", "3"};
#ifdef __SANITIZE_ADDRESS__
    // Open MPI's runtime leaves blocks at exit from plugins it has already unloaded, whose stacks
    // no suppression can name: the ranks are checked for memory errors, not for leaks.
    mpi.insert(mpi.end(), {"-x", "ASAN_OPTIONS=detect_leaks=0"});
#endif
    mpi.insert(mpi.end(), {RAFTMERE_SIM_PATH, "scan", "grid.toml", "--out", "mpi"});
    const CliResult ranks = RunProgram(RAFTMERE_MPIEXEC, Dir().Path(), mpi);
    ASSERT_EQ(ranks.exitCode, 0) << ranks.err;
    ExpectSameResults(Dir() / "whole", Dir() / "mpi", "mpirun -n 3");
    EXPECT_NE(ReadFile(Dir() / "mpi/manifest.toml").find("processes = 3\n"), std::string::npos);
#else
    GTEST_SKIP() << "built without MPI";
#endif
}

TEST(ScanTest, ReplicateRIsTheDataThatRunsRWritesLast) {
    struct Case {
        std::string grid;
        std::vector<std::string> plainOptions;
    };
    const Case cases[] = {
        {"nx = 60\nny = 40\nreplicates = 3\n", {}},
        {"nx = 60\nny = 40\nreplicates = 3\ngenerator = \"pcg64\"\nseed = 11\n", {"--generator", "pcg64", "--seed", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", c.grid);
        const CliResult scan = Scan(dir, {"--out", "out"});
        ASSERT_EQ(scan.exitCode, 0) << scan.err;
        const std::string runsCsv = ReadFile(dir / "out/runs.csv");
        std::set<std::string> distinct;
        for (int r = 1; r <= 3; ++r) {
            std::vector<std::string> plain = {"--nx", "60", "--ny", "40", "--runs", std::to_string(r)};
            plain.insert(plain.end(), c.plainOptions.begin(), c.plainOptions.end());
            const CliResult run = RunCli(dir.Path(), plain);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::vector<std::string> data = SplitLines(ReadFile(dir / kDataFile));
            ASSERT_EQ(data.size(), 54u);
            data.erase(data.begin(), data.begin() + 3);
            const std::vector<std::string> fromScan = DataLinesOfReplicate(runsCsv, r);
            ASSERT_EQ(fromScan.size(), 51u);
            for (std::size_t k = 0; k < 51; ++k) EXPECT_EQ(fromScan[k], data[k] + "\n") << "replicate " << r << " composition " << k;
            std::string all;
            for (const std::string& line : fromScan) all += line;
            distinct.insert(all);
        }
        EXPECT_EQ(distinct.size(), 3u) << "the replicates differ from one another";
    }
}

// The domain columns of replicate r are the table that "raftmere-sim --runs r --domains" writes last.
TEST(ScanTest, DomainsOfReplicateRAreTheTableThatRunsRWritesLast) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nreplicates = 2\ndomains = true\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    ASSERT_EQ(runs.size(), 1u + 2 * 51);
    EXPECT_TRUE(runs[0].ends_with(",AveMolVol,lo_points,domains,largest,mean_size,spans_x,spans_y")) << runs[0];
    const CliResult plain = RunCli(dir.Path(), {"--nx", "60", "--ny", "40", "--runs", "2", "--domains", "d.csv"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::vector<std::string> table = SplitLines(ReadFile(dir / "d.csv"));
    ASSERT_EQ(table.size(), 52u);
    for (std::size_t k = 0; k < 51; ++k) {
        const std::vector<std::string> scanned = CsvFields(runs[52 + k]);
        const std::vector<std::string> written = CsvFields(table[1 + k]);
        ASSERT_EQ(scanned.size(), 28u);
        EXPECT_EQ(scanned[1], "2");
        EXPECT_EQ(std::vector<std::string>(scanned.begin() + 22, scanned.end()),
                  std::vector<std::string>(written.begin() + 1, written.end()))
            << "composition " << k;
    }
    const std::vector<std::string> summary = SplitLines(ReadFile(dir / "out/summary.csv"));
    EXPECT_TRUE(summary[0].ends_with(",largest_share_ci95_high,Xp50")) << summary[0];
    EXPECT_TRUE(fs::exists(dir / "out/plots/largest_share.png"));
}

TEST(ScanTest, PictureModeRunsOneCompositionAtXcholPerReplicate) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "mode = \"picture\"\nnx = 60\nny = 40\nxchol = [0.05, 0.45]\nreplicates = 2\n"
                                 "generator = \"pcg64\"\nseed = 3\n");
    const CliResult scan = Scan(dir, {"--out", "out"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    ASSERT_EQ(runs.size(), 1u + 2 * 2);
    EXPECT_EQ(CsvFields(runs[1])[12], "0.05");
    EXPECT_EQ(CsvFields(runs[4])[12], "0.45");
    const std::vector<std::string> summary = SplitLines(ReadFile(dir / "out/summary.csv"));
    ASSERT_EQ(summary.size(), 1u + 2);
    // One composition per replicate is no curve that could cross 50 %: the Xc50 fields stay
    // empty, even where mXLo is above 50 %.
    for (const std::string& line : {summary[1], summary[2]}) EXPECT_EQ(line.substr(line.size() - 7), ",0,,,,,") << line;
    EXPECT_GT(std::stod(CsvFields(summary[2])[13]), 50.0) << summary[2];
    EXPECT_TRUE(fs::exists(dir / "out/plots/mXLo.png"));
}

TEST(ScanTest, CsvFilesLoadInPandasWithoutOptions) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\nreplicates = 2\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    WriteFile(dir / "load.py", R"(import pandas
runs = pandas.read_csv("out/runs.csv")
summary = pandas.read_csv("out/summary.csv")
assert runs.shape == (2 * 2 * 51, 22), runs.shape
assert summary.shape == (2 * 51, 30), summary.shape
assert all(str(t) in ("int64", "float64") for t in runs.dtypes), runs.dtypes
assert all(str(t) in ("int64", "float64") for t in summary.dtypes), summary.dtypes
assert list(runs["Xc"].unique()[:3]) == [0.0, 0.01, 0.02]
assert (summary["mXLo_n"] == 2).all()
assert summary["mXLo_ci95_low"].le(summary["mXLo_mean"]).all()
print("loaded")
)");
    const std::string command = "cd '" + dir.Path().string() + "' && /usr/bin/python3 load.py > load.out 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << ReadFile(dir / "load.out");
    EXPECT_EQ(ReadFile(dir / "load.out"), "loaded\n");
}

TEST(ScanTest, RefusedGridsNameEveryProblemAndWriteNothing) {
    struct Case {
        std::string grid;
        std::vector<std::string> expected;  // fragments of standard error
    };
    const Case cases[] = {
        {"nx = [10, \n", {"grid.toml:1:", "must be TOML"}},
        {"nx = 100\ncolour = 3\n", {"grid.toml:2:1: unknown key \"colour\""}},
        {"nx = \"big\"\n", {"grid.toml:1:6: nx must be a whole number", "not a text"}},
        {"nx = 100.5\n", {"grid.toml:1:6: nx must be a whole number", "not a decimal number"}},
        {"dx = []\n", {"dx is an empty list"}},
        {"xcrit = { from = 0.3, to = 0.4, step = 0 }\n", {"the step must not be 0"}},
        {"xcrit = { from = 0.4, to = 0.3, step = 0.01 }\n", {"is empty", "negative here"}},
        {"xcrit = { from = 0.3, to = 0.4 }\n", {"lacks \"step\""}},
        {"mode = \"movie\"\n", {"mode must be \"sweep\""}},
        {"replicates = 0\n", {"replicates must be a whole number from 1"}},
        {"generator = \"pcg64\"\n", {"needs a seed"}},
        {"seed = 3\n", {"seed needs generator = \"pcg64\""}},
        {"domains = \"yes\"\n", {"grid.toml:1:11: domains must be true"}},
        {"xchol = [0.1, 0.2]\n", {"a sweep does not use it"}},
        {"nx = [10, 12, 200]\ndx = [3, 7, 8]\n",
         {"set 2 (nx = 10, dx = 7): Domain size Dx = 7", "set 3 (nx = 10, dx = 8)", "set 6 (nx = 12, dx = 8)",
          "at most 7 points"}},
        {"mode = \"picture\"\nnx = 100\nny = 100\nxchol = [0.5, 3]\n", {"set 2 (xchol = 3): Cholesterol mole fraction = 3"}},
        {"dy = [0, 5]\n", {"set 1 (dy = 0): Dy = 0 is not allowed", "at least 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", c.grid);
        const CliResult result = Scan(dir, {"--out", "out"});
        EXPECT_EQ(result.exitCode, 2);
        for (const std::string& fragment : c.expected) EXPECT_NE(result.err.find(fragment), std::string::npos) << result.err;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"}) << "nothing written";
    }
    // Sets the simulation can run are not listed among the refused ones.
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = [10, 12, 200]\ndx = [3, 7, 8]\n");
    const CliResult result = Scan(dir, {"--out", "out"});
    EXPECT_EQ(result.err.find("set 1 "), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("set 5 "), std::string::npos) << result.err;
}

TEST(ScanTest, MergeRefusesMissingRepeatedAndUnfinishedShards) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    for (const std::string shard : {"1", "2", "3"}) {
        ASSERT_EQ(Scan(dir, {"--shard", shard + "/3", "--out", "s" + shard}).exitCode, 0);
    }
    // Shard 3 as an interrupted run leaves it: its one unit not yet recorded.
    fs::create_directory(dir / "cut");
    fs::copy_file(dir / "s3/grid.toml", dir / "cut/grid.toml");
    const std::vector<std::string> journal = SplitLines(ReadFile(dir / "s3/finished-units.log"));
    WriteFile(dir / "cut/finished-units.log", journal[0] + "\n" + journal[1] + "\n" + journal[2] + "\n");
    WriteFile(dir / "other.toml", "nx = 60\nny = 40\n");
    ASSERT_EQ(RunCli(dir.Path(), {"scan", "other.toml", "--shard", "2/3", "--out", "alien"}).exitCode, 0);

    struct Case {
        std::vector<std::string> directories;
        std::string expected;
    };
    const Case cases[] = {
        {{"s1", "s3"}, "shard 2/3 is missing"},
        {{"s1", "s2", "s2", "s3"}, "shard 2/3 is given twice: \"s2\" and \"s2\""},
        {{"s1", "s2", "cut"}, "shard 3/3 in \"cut\" is unfinished: 0 of 1 units"},
        {{"s1", "alien", "s3"}, "\"alien\" is a scan of another grid"},
        {{"s1", "s2", "nowhere"}, "\"nowhere\" holds no scan"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"merge"};
        arguments.insert(arguments.end(), c.directories.begin(), c.directories.end());
        arguments.insert(arguments.end(), {"--out", "merged"});
        const CliResult result = RunCli(dir.Path(), arguments);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir / "merged")) << c.expected;
    }
}

TEST(ScanTest, CtrlCKeepsFinishedUnitsAndLeavesNoHalfWrittenFile) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 300\nny = 300\ndx = [3, 4, 5, 6, 7, 8]\nxcrit = [0.3, 0.35, 0.4]\nreplicates = 3\n");
    CliChild scan(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    const fs::path journal = dir / "out/finished-units.log";
    while (!fs::exists(journal) || SplitLines(ReadFile(journal)).size() < 3 + 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    scan.Signal(SIGINT);
    const CliResult stopped = scan.Wait();
    ASSERT_EQ(stopped.exitCode, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("run the same command with --resume"), std::string::npos) << stopped.err;
    EXPECT_EQ(SplitLines(ReadFile(journal)).back().substr(0, 5), "unit ");
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "grid.toml" || name == "finished-units.log") << name << " left behind";
    }
    const CliResult resumed = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out", "--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(SplitLines(ReadFile(dir / "out/runs.csv")).size(), 1u + 18 * 3 * 51);
}

TEST(ScanTest, AFailedUnitIsNamedTheOthersAreKeptAndTheStatusSaysSo) {
    if (kSanitizerReservesAddressSpace) GTEST_SKIP() << kAddressSpaceLimitSkip;
    ScratchDirectory dir;
    // The second set needs a lattice of some 3.6 GB, more than the limit below allows.
    WriteFile(dir / "grid.toml", "nx = [100, 60000]\nny = 30000\n");
    ChildControl limitMemory;
    limitMemory.beforeStart = [] {
        const rlimit limit{rlim_t{2} << 30, rlim_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
    };
    const CliResult result = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out"}, StandardOutput::Captured, {}, limitMemory);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("set 2 (nx = 60000): not enough memory for a lattice of 60000 x 30000"), std::string::npos)
        << result.err;
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    ASSERT_EQ(runs.size(), 1u + 51);
    EXPECT_EQ(runs[1].substr(0, 8), "1,1,100,");
    EXPECT_NE(ReadFile(dir / "out/manifest.toml").find("set 2 (nx = 60000): not enough memory"), std::string::npos);
}

TEST(ScanTest, ADirectoryHoldingAScanIsRefusedWithoutResume) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    const std::string runs = ReadFile(dir / "out/runs.csv");
    const CliResult again = Scan(dir, {"--out", "out"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("already holds a scan"), std::string::npos) << again.err;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 41\n");
    const CliResult other = Scan(dir, {"--out", "out", "--resume"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("holds a scan of another grid"), std::string::npos) << other.err;
    EXPECT_EQ(ReadFile(dir / "out/runs.csv"), runs);
}

}  // namespace

namespace {

TEST(ScanTest, BadScanOptionsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"scan", "--out", "out"}, "scan needs a grid file"},
        {{"scan", "grid.toml"}, "scan needs --out DIR"},
        {{"scan", "grid.toml", "more.toml", "--out", "out"}, "scan takes one grid file, but got 2"},
        {{"scan", "grid.toml", "--out", "out", "--shard", "4/3"}, "--shard \"4/3\" is not allowed: give I/N with 1 <= I <= N"},
        {{"scan", "grid.toml", "--out", "out", "--shard", "1"}, "--shard \"1\" is not allowed"},
        {{"scan", "grid.toml", "--out", "out", "--threads", "0"}, "--threads \"0\" is not allowed: give a whole number from 1"},
        {{"scan", "grid.toml", "--out", "out", "--colour"}, "unknown option \"--colour\" for scan"},
        {{"scan", "missing.toml", "--out", "out"}, "\"missing.toml\" cannot be read"},
        {{"scan", "grid.toml", "--out", "grid.toml"}, "--out \"grid.toml\" is a file; give a directory"},
        {{"merge", "--out", "out"}, "merge needs the shards' directories"},
        {{"merge", "a"}, "merge needs --out DIR"},
    };
    for (const Case& c : cases) {
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", "nx = 60\nny = 40\n");
        const CliResult result = RunCli(dir.Path(), c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"}) << c.expected;
    }
}

TEST(ScanTest, ATerminalSeesUnitsDoneRateAndTimeLeft) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    const CliResult result = RunCliWithTerminal(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("scan: 0 of 3 units done"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("scan: 3 of 3 units done, "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" left"), std::string::npos) << result.err;
}

}  // namespace
