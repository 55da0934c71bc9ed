/*
 * Runs the built program as a child process on small grids and checks what scan and merge write
 * and print. Whole, sharded and merged, resumed, MPI and plain runs must give byte-identical
 * result files. Refused grids, options, directories and journals must exit with status 2 and leave
 * the directory as it was. Interrupts, memory limits and file-size limits must exit with 130 or 1
 * and leave a state that --resume completes. SameScanTest runs one whole scan per suite into a
 * shared scratch directory, and its tests compare other ways of running that grid against it. The
 * helpers turn runs.csv rows back into data-file lines so a scan can be compared with a plain run.
 */
#include "tests/cli/CliProcess.h"
#include "core/DataLines.h"
#include "core/RunResult.h"
#include "tests/support/Sanitizers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Four sets of three replicates on small lattices: quick, yet several units per process; with
// their Lo domains and the distribution of their sizes, so that those too come out the same
// however the scan runs.
const std::string kGrid = R"(# small test grid
nx = 60
ny = 40
dx = [3, 5]
xcrit = [0.3, 0.4]
replicates = 3
domains = "distribution"

[plot]
facet = "dx"
width_mm = 120
dpi = 100
)";

// Every file a finished scan or merge of kGrid must produce, compared byte for byte by
// ExpectSameResults. Manifests record how the scan ran, such as the command or the number of
// processes, so they are not in this list.
const std::vector<std::string> kResultFiles = {"runs.csv", "summary.csv", "clusters.csv", "plots/mXLo.svg",
                                               "plots/mXLo.png",     "plots/AveMolVol.svg", "plots/AveMolVol.png",
                                               "plots/largest_share.svg", "plots/largest_share.png",
                                               "plots/spanning.svg", "plots/spanning.png"};

// Runs `scan grid.toml` in dir with the extra options appended, so every caller must have written
// its grid as grid.toml in that directory.
CliResult Scan(const ScratchDirectory& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"scan", "grid.toml"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunCli(dir.Path(), arguments);
}

// Reads a number from the start of text with std::from_chars. If nothing can be read, the value
// stays zero-initialized, so a malformed field reads as 0 rather than failing the test here.
template <typename T>
T Parse(const std::string& text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The data lines of one replicate of set 1 of runs.csv, formatted as the data file formats them.
std::vector<std::string> DataLinesOfReplicate(const std::string& runsCsv, int replicate) {
    // Skips the header row, then keeps only rows with exactly 22 fields whose set (field 0) is 1
    // and whose replicate (field 1) matches, so rows carrying the extra domain columns are passed
    // over. Fields 12 to 21 hold Xc, the seven counts, mXLo and AveMolVol; they are copied into a
    // RunResult so that FormatDataLine renders them exactly as a plain run's data file would.
    std::vector<std::string> lines;
    const std::vector<std::string> rows = SplitLines(runsCsv);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = CsvFields(rows[i]);
        if (f.size() != 22 || f[0] != "1" || Parse<int>(f[1]) != replicate) continue;
        RunResult r;
        r.Xc = Parse<double>(f[12]);
        // Pointers to the seven integer members in column order, so one loop can fill them: field
        // 13 goes to mDPPC and field 19 to nLo.
        std::int32_t* counts[] = {&r.mDPPC, &r.mChol, &r.mLdDPPC, &r.mLoDPPC, &r.mLdChol, &r.mLoChol, &r.nLo};
        for (int c = 0; c < 7; ++c) *counts[c] = Parse<std::int32_t>(f[13 + static_cast<std::size_t>(c)]);
        r.mXLo = Parse<double>(f[20]);
        r.AveMolVol = Parse<double>(f[21]);
        lines.push_back(FormatDataLine(r));
    }
    return lines;
}

// Standard error without the plan a scan prints first and the line it ends with.
std::string Remarks(const std::string& err) {
    // Drops each line that starts with one of the plan prefixes or with the closing done line;
    // rfind at position 0 acts as a starts-with test. An empty result therefore means the run
    // printed no warnings or notices beyond its plan.
    std::string rest;
    for (const std::string& line : SplitLines(err)) {
        const bool plan = line.rfind("raftmere-sim: plan: ", 0) == 0 || line.rfind("  time: ", 0) == 0 ||
                          line.rfind("  disk: ", 0) == 0 || line.rfind("  plots: ", 0) == 0 ||
                          line.rfind("  generator: ", 0) == 0 ||
                          line.rfind("raftmere-sim: done: ", 0) == 0;
        if (!plan) rest += line + "\n";
    }
    return rest;
}

void ExpectSameResults(const fs::path& expected, const fs::path& actual, const std::string& how) {
    for (const std::string& file : kResultFiles) {
        // ASSERT_TRUE returns from this helper only, so a missing file stops the check of the
        // files after it while the calling test goes on.
        ASSERT_TRUE(fs::exists(actual / file)) << how << ": " << file << " missing";
        // Compared as whole strings inside EXPECT_TRUE, so a mismatch in a large plot file reports
        // only its name, not both contents.
        EXPECT_TRUE(ReadFile(expected / file) == ReadFile(actual / file)) << how << ": " << file << " differs";
    }
}

// One whole scan of the small grid in one process, shared by the tests that compare other
// ways of running it.
class SameScanTest : public testing::Test {
protected:
    // Runs once before the suite's first test. The directory is kept behind a static pointer so
    // every test of the suite sees the same whole scan, and it is released in TearDownTestSuite.
    static void SetUpTestSuite() {
        s_Dir = new ScratchDirectory;
        WriteFile(*s_Dir / "grid.toml", kGrid);
        const CliResult whole = Scan(*s_Dir, {"--out", "whole"});
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        EXPECT_EQ(Remarks(whole.err), "");
        // 2 dx x 2 xcrit = 4 sets, x 3 replicates x 51 compositions = 612 data rows, plus the
        // header line: 613 lines.
        EXPECT_EQ(SplitLines(ReadFile(*s_Dir / "whole/runs.csv")).size(), 1u + 4 * 3 * 51);
        // summary.csv has one row per set and composition: 4 x 51 = 204 rows plus the header, 205
        // lines.
        EXPECT_EQ(SplitLines(ReadFile(*s_Dir / "whole/summary.csv")).size(), 1u + 4 * 51);
    }
    static void TearDownTestSuite() {
        // Runs after the suite's last test. The pointer is reset so nothing can reach the deleted
        // directory afterwards.
        delete s_Dir;
        s_Dir = nullptr;
    }
    // Read access to the shared directory. The tests that write into it each use output names no
    // other test of the suite uses (shard1 to shard3, merged, resumed, mpi), so the order the
    // tests run in does not matter.
    const ScratchDirectory& Dir() const { return *s_Dir; }

private:
    static ScratchDirectory* s_Dir;
};
ScratchDirectory* SameScanTest::s_Dir = nullptr;

TEST_F(SameScanTest, ThreeMergedShardsGiveTheSameFiles) {
    for (const std::string shard : {"1", "2", "3"}) {
        // Each shard runs its part of the same four units. Its directory must hold no runs.csv,
        // since tables are written only by a whole scan or by merge.
        const CliResult part = Scan(Dir(), {"--shard", shard + "/3", "--out", "shard" + shard});
        ASSERT_EQ(part.exitCode, 0) << part.err;
        EXPECT_FALSE(fs::exists(Dir() / ("shard" + shard) / "runs.csv")) << "a shard writes no results";
    }
    // The directories are named out of order (3, 1, 2), so the merged files must not depend on the
    // order the shards are given in.
    const CliResult merged = RunCli(Dir().Path(), {"merge", "shard3", "shard1", "shard2", "--out", "merged"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    ExpectSameResults(Dir() / "whole", Dir() / "merged", "merged shards");
    // The merged manifest records that it came from merge, not scan.
    EXPECT_NE(ReadFile(Dir() / "merged/manifest.toml").find("command = \"merge\""), std::string::npos);
}

TEST_F(SameScanTest, AScanResumedAfterACrashGivesTheSameFiles) {
    // Two units recorded, the third cut short in the middle of its line.
    const std::vector<std::string> journal = SplitLines(ReadFile(Dir() / "whole/finished-units.log"));
    // The whole scan's journal is one header line and one record per unit, four units for kGrid.
    ASSERT_EQ(journal.size(), 1u + 4);
    fs::create_directory(Dir() / "resumed");
    // Only the grid copy and the result store are carried over. The journal is rebuilt below so
    // that the directory looks like a scan interrupted while it was writing its third record.
    for (const char* file : {"grid.toml", "unit-results.bin"}) fs::copy_file(Dir() / "whole" / file, Dir() / "resumed" / file);
    // Header, two whole records, then the third record cut to its first 10 bytes with no line
    // feed. Resume must take that unit as unrecorded and still produce the whole scan's files.
    WriteFile(Dir() / "resumed/finished-units.log", journal[0] + "\n" + journal[1] + "\n" + journal[2] + "\n" +
                                                        journal[3].substr(0, 10));
    const CliResult resumed = Scan(Dir(), {"--out", "resumed", "--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(Remarks(resumed.err), "");
    ExpectSameResults(Dir() / "whole", Dir() / "resumed", "resumed scan");
    EXPECT_EQ(SplitLines(ReadFile(Dir() / "resumed/finished-units.log")).size(), 1u + 4) << "each unit recorded once";
}

// A journal or results changed behind the scan's back: --resume believes none of what lies,
// names it, runs those units again and still gives the same files; merge refuses the shard.
TEST_F(SameScanTest, ARecordThatLiesIsRunAgainOnResumeAndRefusedByMerge) {
    // Each case builds its journal from the whole scan's lines: lines[0] is the header and
    // lines[1] to lines[4] are the four unit records.
    const std::string journal = ReadFile(Dir() / "whole/finished-units.log");
    const std::vector<std::string> lines = SplitLines(journal);
    struct Case {
        std::string name;
        std::string journal;
        std::string expected;
    };
    // Each expected text names the journal line the refusal points at. The swapped case repeats
    // the first record where the second should be: every line is well formed but one unit is
    // missing. Merge reports that case as unfinished, and resume runs the unit without any "cannot
    // be believed" notice, so its expectation is empty.
    const Case cases[] = {
        {"negative unit", lines[0] + "\n-1 0000000000000000 00000000\n" + lines[2] + "\n", "line 2: the line is damaged"},
        {"unit beyond the grid", lines[0] + "\n" + lines[1] + "\n100000" + lines[2].substr(1) + "\n", "line 3: the line is damaged"},
        {"a short line", lines[0] + "\nunit 6 99999999 1 0 end\n" + lines[1] + "\n", "line 2: the line is damaged"},
        {"two records swapped for one unit", lines[0] + "\n" + lines[1] + "\n" + lines[1] + "\n" + lines[3] + "\n", ""},
        {"a record with no line feed between", lines[0] + "\n" + lines[1] + lines[2] + "\n" + lines[3] + "\n", "line 2: the line is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // grid.toml at the top of dir is the file Scan names, and out/grid.toml is the copy a scan
        // keeps beside its results; resume compares the two.
        fs::copy(Dir() / "grid.toml", dir / "grid.toml");
        fs::create_directory(dir / "out");
        for (const char* file : {"grid.toml", "unit-results.bin"}) fs::copy_file(Dir() / "whole" / file, dir / "out" / file);
        WriteFile(dir / "out/finished-units.log", c.journal);

        // Merge runs first, while the altered journal is still in place. It must refuse, name the
        // directory "out" and the damaged line, and create no merged directory.
        const CliResult merged = RunCli(dir.Path(), {"merge", "out", "--out", "merged"});
        EXPECT_EQ(merged.exitCode, 2) << merged.err;
        EXPECT_NE(merged.err.find("\"out\""), std::string::npos) << merged.err;
        // With no damaged line to name, the refusal is the unfinished-shard message instead.
        EXPECT_NE(merged.err.find(c.expected.empty() ? "is unfinished" : c.expected), std::string::npos) << merged.err;
        EXPECT_FALSE(fs::exists(dir / "merged"));

        // Resume then repairs the same directory. It names the records it cannot believe, runs
        // their units again, and the results must still match the whole scan.
        const CliResult resumed = Scan(dir, {"--out", "out", "--resume"});
        ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
        if (!c.expected.empty()) {
            EXPECT_NE(resumed.err.find("cannot be believed; their units run again"), std::string::npos) << resumed.err;
            EXPECT_NE(resumed.err.find(c.expected), std::string::npos) << resumed.err;
        }
        ExpectSameResults(Dir() / "whole", dir / "out", c.name);
        // A second merge succeeds only if resume left a journal that records every unit readably.
        EXPECT_EQ(RunCli(dir.Path(), {"merge", "out", "--out", "merged"}).exitCode, 0) << "the journal is whole again";
    }
}

// Results changed in the store after the units finished: their units run again.
TEST_F(SameScanTest, ResultsChangedOnDiskAreRunAgain) {
    ScratchDirectory dir;
    fs::copy(Dir() / "grid.toml", dir / "grid.toml");
    // Copies the finished scan, then deletes its tables, manifest and plots. Resume therefore has
    // results to write while the journal still records every unit as finished.
    fs::copy(Dir() / "whole", dir / "out");
    for (const char* file : {"runs.csv", "summary.csv", "manifest.toml"}) fs::remove(dir / "out" / file);
    fs::remove_all(dir / "out/plots");
    std::string store = ReadFile(dir / "out/unit-results.bin");
    // Unit 0, row 31 (of 152 bytes, with domains and their sizes): one cholesterol more or less in Lo.
    store[128 + 24 + 152 * 30 + 4] ^= 1;
    WriteFile(dir / "out/unit-results.bin", store);
    const CliResult resumed = Scan(dir, {"--out", "out", "--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    // Its line in the journal depends on which of the units running at once finished first.
    EXPECT_NE(resumed.err.find(": unit 0: its results in unit-results.bin have changed"), std::string::npos)
        << resumed.err;
    // Once the changed unit has run again, every result file matches the whole scan.
    ExpectSameResults(Dir() / "whole", dir / "out", "store changed");
}

TEST_F(SameScanTest, ThreeMpiRanksGiveTheSameFiles) {
#ifdef RAFTMERE_MPIEXEC
    // Three ranks are started through the configured mpiexec. --allow-run-as-root and
    // --oversubscribe let Open MPI run as root and start more ranks than there are cores.
    std::vector<std::string> mpi = {"--allow-run-as-root", "--oversubscribe", "-n", "3"};
#ifdef __SANITIZE_ADDRESS__
    // Open MPI's runtime leaves blocks at exit from plugins it has already unloaded, whose stacks
    // no suppression can name: the ranks are checked for memory errors, not for leaks.
    mpi.insert(mpi.end(), {"-x", "ASAN_OPTIONS=detect_leaks=0"});
#endif
    // The program path comes from the build, so the ranks run the same binary that RunCli starts.
    mpi.insert(mpi.end(), {RAFTMERE_SIM_PATH, "scan", "grid.toml", "--out", "mpi"});
    const CliResult ranks = RunProgram(RAFTMERE_MPIEXEC, Dir().Path(), mpi);
    ASSERT_EQ(ranks.exitCode, 0) << ranks.err;
    ExpectSameResults(Dir() / "whole", Dir() / "mpi", "mpirun -n 3");
    // The manifest records the three processes, which shows the work was spread across the ranks
    // and not run by one.
    EXPECT_NE(ReadFile(Dir() / "mpi/manifest.toml").find("processes = 3\n"), std::string::npos);
#else
    // Without an mpiexec at build time, the test is reported as skipped rather than passed.
    GTEST_SKIP() << "built without MPI";
#endif
}

TEST(ScanTest, ReplicateRIsTheDataThatRunsRWritesLast) {
    struct Case {
        std::string grid;
        std::vector<std::string> plainOptions;
    };
    // The same grid with the default generator, and with pcg64 and seed 11. plainOptions gives the
    // plain run the options that match the grid's generator settings.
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
            // A plain run of r runs on the grid's lattice size. The data file it leaves is
            // compared with replicate r of the scan.
            std::vector<std::string> plain = {"--nx", "60", "--ny", "40", "--runs", std::to_string(r)};
            plain.insert(plain.end(), c.plainOptions.begin(), c.plainOptions.end());
            const CliResult run = RunCli(dir.Path(), plain);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // The data file holds 3 header lines and 51 data lines. The header lines are erased so
            // that index k is composition k.
            std::vector<std::string> data = SplitLines(ReadFile(dir / kDataFile));
            ASSERT_EQ(data.size(), 54u);
            data.erase(data.begin(), data.begin() + 3);
            const std::vector<std::string> fromScan = DataLinesOfReplicate(runsCsv, r);
            ASSERT_EQ(fromScan.size(), 51u);
            // The scan's formatted lines end with a line feed and SplitLines strips them from the
            // file's lines, so one is added before comparing.
            for (std::size_t k = 0; k < 51; ++k) EXPECT_EQ(fromScan[k], data[k] + "\n") << "replicate " << r << " composition " << k;
            std::string all;
            for (const std::string& line : fromScan) all += line;
            // Joining a replicate's lines gives one key per replicate. Three distinct keys show
            // the replicates are not copies of one another.
            distinct.insert(all);
        }
        EXPECT_EQ(distinct.size(), 3u) << "the replicates differ from one another";
    }
}

// The compositions of xc are placed one after the other as a sweep's steps are: with the
// original generator the first four of the data file's, given as xc, are the first four lines
// of a plain run; in another list a composition gets a lattice of its own.
TEST(ScanTest, CompositionsOfXcFollowTheSweepsSeedRule) {
    ScratchDirectory dir;
    // A plain run with its default compositions; after its three header lines, data[3] is its
    // first composition.
    const CliResult plain = RunCli(dir.Path(), {"--nx", "60", "--ny", "40"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::vector<std::string> data = SplitLines(ReadFile(dir / kDataFile));
    // A grid listing the plain run's first four compositions explicitly, which must reproduce its
    // first four data lines.
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxc = [0, 0.01, 0.02, 0.03]\n");
    ASSERT_EQ(Scan(dir, {"--out", "first"}).exitCode, 0);
    const std::vector<std::string> first = DataLinesOfReplicate(ReadFile(dir / "first/runs.csv"), 1);
    ASSERT_EQ(first.size(), 4u);
    // data[3 + k] skips the three header lines, so composition k of the scan faces the plain run's
    // composition k.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(first[k], data[3 + k] + "\n") << "composition " << k;

    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxc = 0.2\n");
    ASSERT_EQ(Scan(dir, {"--out", "other"}).exitCode, 0);
    const std::vector<std::string> other = DataLinesOfReplicate(ReadFile(dir / "other/runs.csv"), 1);
    ASSERT_EQ(other.size(), 1u);
    // Field 12 is Xc, written back exactly as the grid gives it.
    EXPECT_EQ(CsvFields(SplitLines(ReadFile(dir / "other/runs.csv"))[1])[12], "0.2");
    EXPECT_NE(other[0], data[3 + 20]) << "0.2 placed first is not the sweep's 0.2, placed twenty-first";
}

// The domain columns of replicate r are the table that "raftmere-sim --runs r --domains" writes last.
TEST(ScanTest, DomainsOfReplicateRAreTheTableThatRunsRWritesLast) {
    ScratchDirectory dir;
    // domains = true adds the per-run domain columns to runs.csv and the size statistics to
    // summary.csv.
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nreplicates = 2\ndomains = true\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    // 2 replicates x 51 compositions plus the header: 103 lines.
    ASSERT_EQ(runs.size(), 1u + 2 * 51);
    EXPECT_TRUE(runs[0].ends_with(",AveMolVol,lo_points,domains,largest,mean_size,spans_x,spans_y,spans_either,spans_both,"
                                  "clusters_per_site,mean_size_finite")) << runs[0];
    // A plain run of two runs writing its domain table to d.csv. The 52 lines checked below are a
    // header and the 51 compositions.
    const CliResult plain = RunCli(dir.Path(), {"--nx", "60", "--ny", "40", "--runs", "2", "--domains", "d.csv"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::vector<std::string> table = SplitLines(ReadFile(dir / "d.csv"));
    ASSERT_EQ(table.size(), 52u);
    for (std::size_t k = 0; k < 51; ++k) {
        // runs[1] to runs[51] are replicate 1 and runs[52] to runs[102] are replicate 2, so
        // runs[52 + k] is replicate 2's composition k.
        const std::vector<std::string> scanned = CsvFields(runs[52 + k]);
        const std::vector<std::string> written = CsvFields(table[1 + k]);
        // 32 fields: the 22 plain columns and the 10 domain columns named in the header checked
        // above.
        ASSERT_EQ(scanned.size(), 32u);
        EXPECT_EQ(scanned[1], "2");
        // Fields 22 to 27, lo_points through spans_y, must equal every field of the table's row
        // after its first. The remaining domain columns are not compared with the plain run.
        EXPECT_EQ(std::vector<std::string>(scanned.begin() + 22, scanned.begin() + 28),
                  std::vector<std::string>(written.begin() + 1, written.end()))
            << "composition " << k;
    }
    const std::vector<std::string> summary = SplitLines(ReadFile(dir / "out/summary.csv"));
    // The summary gains Xp50 with its confidence bounds when domains are computed.
    EXPECT_TRUE(summary[0].ends_with(",mean_size_finite_ci95_high,Xp50,Xp50_ci95_low,Xp50_ci95_high")) << summary[0];
    EXPECT_TRUE(fs::exists(dir / "out/plots/largest_share.png"));
    EXPECT_TRUE(fs::exists(dir / "out/plots/spanning.png"));
}

TEST(ScanTest, PictureModeRunsOneCompositionAtXcholPerReplicate) {
    ScratchDirectory dir;
    // Two xchol values x 2 replicates, with a fixed pcg64 seed so the run repeats exactly.
    WriteFile(dir / "grid.toml", "mode = \"picture\"\nnx = 60\nny = 40\nxchol = [0.05, 0.45]\nreplicates = 2\n"
                                 "generator = \"pcg64\"\nseed = 3\n");
    const CliResult scan = Scan(dir, {"--out", "out"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    // Rows are grouped by set, then by replicate. Rows 1 and 2 are xchol 0.05, and rows 3 and 4
    // are 0.45.
    ASSERT_EQ(runs.size(), 1u + 2 * 2);
    EXPECT_EQ(CsvFields(runs[1])[12], "0.05");
    EXPECT_EQ(CsvFields(runs[4])[12], "0.45");
    const std::vector<std::string> summary = SplitLines(ReadFile(dir / "out/summary.csv"));
    // One summary row per set, since each set has a single composition.
    ASSERT_EQ(summary.size(), 1u + 2);
    // One composition per replicate is no curve that could cross 50 %: the Xc50 fields stay
    // empty, even where mXLo is above 50 %.
    for (const std::string& line : {summary[1], summary[2]}) {
        // ",0,NaN,NaN,NaN,NaN,NaN" is 22 characters: ",0" and five ",NaN". The last six fields of
        // each row must be exactly these.
        EXPECT_EQ(line.substr(line.size() - 22), ",0,NaN,NaN,NaN,NaN,NaN") << line;
    }
    // Field 13 of the second set's row (xchol 0.45) must exceed 50, the case the comment above
    // names.
    EXPECT_GT(std::stod(CsvFields(summary[2])[13]), 50.0) << summary[2];
    EXPECT_TRUE(fs::exists(dir / "out/plots/mXLo.png"));
}

// Both tables load as they are, every column numeric, also where a whole column cannot be
// computed (the sd of one replicate, the 50 % point of a picture): those values are NA.
TEST(ScanTest, CsvFilesLoadInPandasAndRWithEveryColumnNumeric) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\nreplicates = 2\n");
    // Without a replicates key each set has one replicate, so its standard deviation cannot be
    // computed.
    WriteFile(dir / "single.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
    WriteFile(dir / "picture.toml", "mode = \"picture\"\nnx = 60\nny = 40\nxchol = [0.1, 0.3]\nreplicates = 2\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    ASSERT_EQ(RunCli(dir.Path(), {"scan", "single.toml", "--out", "single"}).exitCode, 0);
    ASSERT_EQ(RunCli(dir.Path(), {"scan", "picture.toml", "--out", "picture"}).exitCode, 0);
    // The file writes such values as NaN, and the scripts below check that both readers take them
    // as missing numbers.
    EXPECT_NE(ReadFile(dir / "single/summary.csv").find(",NaN,NaN,NaN,NaN,1,"), std::string::npos);
    // The script fails on the first assert that does not hold and prints "loaded" only when all
    // pass. runs.csv must be 2 sets x 2 replicates x 51 rows by 22 columns, and summary.csv 2 x 51
    // rows by 30 columns.
    WriteFile(dir / "load.py", R"(import pandas
for out in ("out", "single", "picture"):
    for table in ("runs", "summary"):
        frame = pandas.read_csv(out + "/" + table + ".csv")
        assert all(str(t) in ("int64", "float64") for t in frame.dtypes), (out, table, frame.dtypes)
runs = pandas.read_csv("out/runs.csv")
summary = pandas.read_csv("out/summary.csv")
assert runs.shape == (2 * 2 * 51, 22), runs.shape
assert summary.shape == (2 * 51, 30), summary.shape
assert list(runs["Xc"].unique()[:3]) == [0.0, 0.01, 0.02]
assert (summary["mXLo_n"] == 2).all()
assert summary["mXLo_ci95_low"].le(summary["mXLo_mean"]).all()
assert pandas.read_csv("single/summary.csv")["mXLo_sd"].isna().all()
print("loaded")
)");
    // Runs in the scratch directory through the shell. Both output streams go to load.out so a
    // failure shows the script's own message.
    const std::string python = "cd '" + dir.Path().string() + "' && /usr/bin/python3 load.py > load.out 2>&1";
    EXPECT_EQ(std::system(python.c_str()), 0) << ReadFile(dir / "load.out");
    EXPECT_EQ(ReadFile(dir / "load.out"), "loaded\n");
    // The skip comes after the Python checks, which have already run and been counted.
    if (!fs::exists("/usr/bin/Rscript")) GTEST_SKIP() << "R is not installed (scripts/install-deps.sh installs it)";
    // R's read.csv reads NaN as a numeric value that is.na counts as missing. The script stops
    // with an error naming any column that is not numeric.
    WriteFile(dir / "load.R", R"(for (out in c("out", "single", "picture")) {
  for (table in c("runs", "summary")) {
    frame <- read.csv(file.path(out, paste0(table, ".csv")))
    numeric <- sapply(frame, is.numeric)
    if (!all(numeric)) stop(paste(out, table, "not numeric:", paste(names(frame)[!numeric], collapse = " ")))
  }
}
if (!all(is.na(read.csv("single/summary.csv")$mXLo_sd))) stop("sd of one replicate is not NA")
cat("loaded\n")
)");
    const std::string r = "cd '" + dir.Path().string() + "' && /usr/bin/Rscript load.R > load.out 2>&1";
    EXPECT_EQ(std::system(r.c_str()), 0) << ReadFile(dir / "load.out");
    EXPECT_EQ(ReadFile(dir / "load.out"), "loaded\n");
}

TEST(ScanTest, RefusedGridsNameEveryProblemAndWriteNothing) {
    struct Case {
        std::string grid;
        std::vector<std::string> expected;  // fragments of standard error
    };
    // Each grid breaks a different rule. Where a rule points at a place, the fragment includes the
    // file, line and column of the value.
    const Case cases[] = {
        {"nx = [10, \n", {"grid.toml:1:", "must be TOML"}},
        {"nx = 100\ncolour = 3\n", {"grid.toml:2:1: unknown key \"colour\""}},
        {"nx = \"big\"\n", {"grid.toml:1:6: nx = \"big\": no parameter is called \"big\"", "take the values of one of nx"}},
        {"nx = 100.5\n", {"grid.toml:1:6: nx must be a whole number", "not a decimal number"}},
        {"dx = []\n", {"dx is an empty list"}},
        {"xcrit = { from = 0.3, to = 0.4, step = 0 }\n", {"the step must not be 0"}},
        {"xcrit = { from = 0.4, to = 0.3, step = 0.01 }\n", {"is empty", "negative here"}},
        {"xcrit = { from = 0.3, to = 0.4 }\n", {"lacks \"step\""}},
        {"mode = \"movie\"\n", {"mode must be \"sweep\""}},
        {"replicates = 0\n", {"replicates must be a whole number from 1"}},
        {"generator = \"pcg64\"\n", {"needs a seed"}},
        {"seed = 3\n", {"seed needs generator = \"pcg64\""}},
        {"domains = \"yes\"\n", {"grid.toml:1:11: domains must be true", "\"distribution\""}},
        {"xc = [0.3, 0.2, 0.2]\n", {"grid.toml:1:6: xc[1] = 0.2 comes down from 0.3", "xc[2] = 0.2 repeats 0.2"}},
        {"xc = [-0.1, 2.5]\n", {"xc[0] = -0.1 is not a composition", "xc[1] = 2.5 is not", "at least 0 and below 2"}},
        {"nx = [100, 40000]\nny = 10\nxc = 0.95\n", {"set 2 (nx = 40000): xc: Cholesterol mole fraction = 0.95 is not allowed"}},
        {"xchol = [0.1, 0.2]\n", {"a sweep does not use it"}},
        {"nx = [10, 12, 200]\ndx = [3, 7, 8]\n",
         {"set 2 (nx = 10, dx = 7): Domain size Dx = 7", "set 3 (nx = 10, dx = 8)", "set 6 (nx = 12, dx = 8)",
          "at most 7 points"}},
        {"mode = \"picture\"\nnx = 100\nny = 100\nxchol = [0.5, 3]\n", {"set 2 (xchol = 3): Cholesterol mole fraction = 3"}},
        {"dy = [0, 5]\n", {"set 1 (dy = 0): Dy = 0 is not allowed", "at least 1"}},
        {"dx = [3, 5]\n[plot]\nfacet = \"xcrit\"\nsize = 3\n",
         {"grid.toml:3:9: [plot] facet = \"xcrit\": xcrit does not vary in this grid; choose one that varies: dx.",
          "grid.toml:4:1: unknown key \"size\" in [plot]"}},
        {"dx = [3, 5]\n[plot]\ncolumns = 9\nheight_mm = 2000\n",
         {"grid.toml:3:11: [plot] columns must be a whole number from 1 to 4 (each column at least 40 mm wide at width_mm = 180)",
          "grid.toml:4:13: [plot] height_mm must be a number from 40 to 1000 millimetres, not the whole number 2000."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", c.grid);
        const CliResult result = Scan(dir, {"--out", "out"});
        EXPECT_EQ(result.exitCode, 2);
        for (const std::string& fragment : c.expected) EXPECT_NE(result.err.find(fragment), std::string::npos) << result.err;
        // A refused grid leaves the directory holding only the grid, so --out is never created.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"}) << "nothing written";
    }
    // Sets the simulation can run are not listed among the refused ones.
    ScratchDirectory dir;
    // The nx x dx grid numbers its sets with dx varying fastest. Set 1 (nx 10, dx 3) and set 5 (nx
    // 12, dx 7) are accepted, while sets 2, 3 and 6 are refused above.
    WriteFile(dir / "grid.toml", "nx = [10, 12, 200]\ndx = [3, 7, 8]\n");
    const CliResult result = Scan(dir, {"--out", "out"});
    EXPECT_EQ(result.err.find("set 1 "), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("set 5 "), std::string::npos) << result.err;
}

TEST(ScanTest, MergeRefusesMissingRepeatedAndUnfinishedShards) {
    ScratchDirectory dir;
    // Three xcrit values give three units, so each of the three shards holds exactly one.
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    for (const std::string shard : {"1", "2", "3"}) {
        ASSERT_EQ(Scan(dir, {"--shard", shard + "/3", "--out", "s" + shard}).exitCode, 0);
    }
    // Shard 3 as an interrupted run leaves it: its one unit not yet recorded.
    fs::copy(dir / "s3", dir / "cut");
    const std::vector<std::string> journal = SplitLines(ReadFile(dir / "s3/finished-units.log"));
    // Header plus the single record of shard 3.
    ASSERT_EQ(journal.size(), 2u);
    // Keeping only the header leaves cut as shard 3/3 with none of its one unit recorded, which is
    // the "0 of 1 units" message.
    WriteFile(dir / "cut/finished-units.log", journal[0] + "\n");
    WriteFile(dir / "other.toml", "nx = 60\nny = 40\n");
    // A shard 2/3 of a different grid, to be mixed in with shards of the first.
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
        // All cases share one directory, so each must leave no merged directory behind for the
        // next case to meet.
        const CliResult result = RunCli(dir.Path(), arguments);
        EXPECT_EQ(result.exitCode, 2) << c.expected;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(dir / "merged")) << c.expected;
    }
}

TEST(ScanTest, CtrlCKeepsFinishedUnitsAndLeavesNoHalfWrittenFile) {
    ScratchDirectory dir;
    // 6 dx x 3 xcrit = 18 sets of 3 replicates on 300 x 300 lattices. That is slow enough that the
    // interrupt arrives while units remain.
    WriteFile(dir / "grid.toml", "nx = 300\nny = 300\ndx = [3, 4, 5, 6, 7, 8]\nxcrit = [0.3, 0.35, 0.4]\nreplicates = 3\n");
    CliChild scan(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    const fs::path journal = dir / "out/finished-units.log";
    // Polls every 20 ms until the header and four unit records are on disk.
    while (!fs::exists(journal) || SplitLines(ReadFile(journal)).size() < 1 + 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    scan.Signal(SIGINT);
    const CliResult stopped = scan.Wait();
    // 130 is 128 plus SIGINT's number 2, the conventional status of a process ended by Ctrl-C.
    ASSERT_EQ(stopped.exitCode, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("run the same command with --resume"), std::string::npos) << stopped.err;
    const std::string recorded = ReadFile(journal);
    // The journal must end on a line feed, so no record is left cut mid-line.
    EXPECT_EQ(recorded.back(), '\n') << "every record whole";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"grid.toml", "out"}));
    // Only the journal, the grid copy and the result store remain: no tables and no temporary
    // files.
    EXPECT_EQ(DirectoryEntries(dir / "out"), (std::vector<std::string>{"finished-units.log", "grid.toml", "unit-results.bin"}));
    const CliResult resumed = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out", "--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    // 1 + 18 x 3 x 51 = 2755 lines once every unit has run.
    EXPECT_EQ(SplitLines(ReadFile(dir / "out/runs.csv")).size(), 1u + 18 * 3 * 51);
}

TEST(ScanTest, AFailedUnitIsNamedTheOthersAreKeptAndTheStatusSaysSo) {
    // The limit below caps the whole address space, so the test is skipped when
    // kSanitizerReservesAddressSpace is set.
    if (kSanitizerReservesAddressSpace) GTEST_SKIP() << kAddressSpaceLimitSkip;
    ScratchDirectory dir;
    // The second set needs a lattice of some 3.6 GB, more than the limit below allows.
    WriteFile(dir / "grid.toml", "nx = [100, 60000]\nny = 30000\n");
    ChildControl limitMemory;
    limitMemory.beforeStart = [] {
        // 2 << 30 = 2147483648 bytes (2 GiB), as both the soft and the hard limit on address
        // space.
        const rlimit limit{rlim_t{2} << 30, rlim_t{2} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
    };
    // The limit is applied through ChildControl's beforeStart hook for this one run only.
    const CliResult result = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out"}, StandardOutput::Captured, {}, limitMemory);
    // Exit 1, not 2: the grid was accepted and one unit failed while it ran.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("set 2 (nx = 60000): Not enough memory for a lattice of 60000 x 30000 points"), std::string::npos)
        << result.err;
    const std::vector<std::string> runs = SplitLines(ReadFile(dir / "out/runs.csv"));
    // Set 1's 51 compositions are still written: header plus 51 lines.
    ASSERT_EQ(runs.size(), 1u + 51);
    // Set 1, replicate 1, nx 100.
    EXPECT_EQ(runs[1].substr(0, 8), "1,1,100,");
    // The manifest keeps the failed unit's message for later reference.
    EXPECT_NE(ReadFile(dir / "out/manifest.toml").find("set 2 (nx = 60000): Not enough memory for a lattice"), std::string::npos);
}

TEST(ScanTest, ADirectoryHoldingAScanIsRefusedWithoutResume) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\n");
    ASSERT_EQ(Scan(dir, {"--out", "out"}).exitCode, 0);
    const std::string runs = ReadFile(dir / "out/runs.csv");
    // The same command again, without --resume, must not touch the finished scan.
    const CliResult again = Scan(dir, {"--out", "out"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("already holds a scan"), std::string::npos) << again.err;
    // Changing ny makes the grid differ from the copy kept in out, so even --resume is refused.
    WriteFile(dir / "grid.toml", "nx = 60\nny = 41\n");
    const CliResult other = Scan(dir, {"--out", "out", "--resume"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("holds a scan of another grid"), std::string::npos) << other.err;
    // Neither refusal changed the earlier results.
    EXPECT_EQ(ReadFile(dir / "out/runs.csv"), runs);
}

}  // namespace

namespace {

TEST(ScanTest, BadScanOptionsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Each case breaks one rule of the command line: a missing or extra argument, a value out of
    // range, an unknown option, or a grid or --out path of the wrong kind.
    const Case cases[] = {
        {{"scan", "--out", "out"}, "scan needs a grid file"},
        {{"scan", "grid.toml"}, "scan needs --out DIR"},
        {{"scan", "grid.toml", "more.toml", "--out", "out"}, "scan takes one grid file, but got 2"},
        {{"scan", "", "--out", "out"}, "the grid file's name is empty"},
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
        // Option errors are caught before --out is created, so only the grid remains.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"}) << c.expected;
    }
}

TEST(ScanTest, ATerminalSeesUnitsDoneRateAndTimeLeft) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    // The grid's three xcrit values give three units, hence the "0 of 3" and "3 of 3" progress
    // counts.
    const CliResult result = RunCliWithTerminal(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("scan: 0 of 3 units done"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("scan: 3 of 3 units done, "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" left"), std::string::npos) << result.err;
}

}  // namespace

namespace {

// Grids that cost more than they look are refused before they are parsed or run, and a refused
// grid writes nothing.
TEST(ScanFaultTest, GridsBeyondTheLimitsAreRefusedBeforeParsing) {
    // One key of 50001 dotted parts, far past the nesting limit of 16 that the message names.
    std::string deep = "a";
    for (int i = 0; i < 50000; ++i) deep += ".b";
    deep += " = 1\n";
    struct Case {
        std::string name;
        std::string grid;
        std::string expected;
    };
    // Deep dotted keys, 5000 nested lists, and 2 << 20 = 2097152 bytes of comment, twice the
    // 1048576-byte limit.
    const Case cases[] = {
        {"50000 nested dotted keys", deep, "nests tables, lists or dotted keys more than 16 deep"},
        {"nested lists", "nx = " + std::string(5000, '[') + std::string(5000, ']') + "\n", "more than 16 deep"},
        {"two megabytes", "# " + std::string(2 << 20, 'x') + "\nnx = 100\n", "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", c.grid);
        const CliResult result = Scan(dir, {"--out", "out"});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err.substr(0, 500);
        // The size and depth checks come before anything is written.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"});
        // A shard directory whose grid copy is such a grid is refused by merge alike.
        fs::create_directory(dir / "shard");
        fs::copy_file(dir / "grid.toml", dir / "shard/grid.toml");
        // Merge must refuse this directory as well, with status 2 and no merged output.
        WriteFile(dir / "shard/finished-units.log", "raftmere-sim scan journal 2 grid 0000000000000000 shard 1/1 0000000000000000\n");
        const CliResult merged = RunCli(dir.Path(), {"merge", "shard", "--out", "merged"});
        EXPECT_EQ(merged.exitCode, 2) << merged.err;
        EXPECT_FALSE(fs::exists(dir / "merged"));
    }
}

TEST(ScanFaultTest, OnlyARegularFileIsAGrid) {
    ScratchDirectory dir;
    // Reading a FIFO that has no writer blocks, and /dev/zero never ends, so each must be refused
    // by its file type.
    ASSERT_EQ(::mkfifo((dir / "fifo.toml").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.toml");
    struct Case {
        std::string grid;
        std::string named;
    };
    for (const Case& c : {Case{"fifo.toml", "a FIFO"}, Case{"/dev/zero", "a character device"},
                          Case{"folder.toml", "a directory"}}) {
        SCOPED_TRACE(c.grid);
        const CliResult result = RunCli(dir.Path(), {"scan", c.grid, "--out", "out"});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("\"" + c.grid + "\" is " + c.named + ", not a regular file; give a grid file"),
                  std::string::npos) << result.err;
        // --out is not created for any of the three.
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST(ScanFaultTest, AMillionRefusedSetsAreCountedNotEachListed) {
    ScratchDirectory dir;
    // Every set has a window wider than a 10-point lattice's halo allows.
    WriteFile(dir / "grid.toml", "nx = 10\nny = { from = 10, to = 1009, step = 1 }\ndx = { from = 7, to = 1006, step = 1 }\n");
    const CliResult result = Scan(dir, {"--out", "out"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("set 1 (ny = 10, dx = 7): "), std::string::npos) << result.err.substr(0, 400);
    // Ten sets are listed and 1000000 - 10 = 999990 are counted.
    EXPECT_NE(result.err.find("and 999990 more sets are refused, 1000000 of the grid's 1000000 in all."), std::string::npos)
        << result.err.substr(result.err.size() > 400 ? result.err.size() - 400 : 0);
    // Standard error stays under 5000 bytes however many sets are refused.
    EXPECT_LT(result.err.size(), 5000u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"});
}

TEST(ScanFaultTest, TextFromTheGridIsShownWithItsControlCharactersEscaped) {
    ScratchDirectory dir;
    // The key holds ESC, BEL and U+009B, the C1 control that UTF-8 encodes as the bytes C2 9B.
    // Each can begin a terminal control sequence.
    WriteFile(dir / "grid.toml", "\"evil\\u001b]0;owned\\u0007\\u009b31m\" = 1\n");
    const CliResult result = Scan(dir, {"--out", "out"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x07'), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("\xc2\x9b"), std::string::npos) << result.err;
    // Each control byte is shown as a \x escape, and the C1 control as two escapes for its two
    // bytes.
    EXPECT_NE(result.err.find("unknown key \"evil\\x1b]0;owned\\x07\\xc2\\x9b31m\""), std::string::npos) << result.err;
}

// --out is claimed before anything is written into it, and only a new or empty directory, or
// one holding this scan, is taken.
TEST(ScanFaultTest, AnOutDirectoryWithTheUsersFilesIsRefusedAndLeftAlone) {
    // runs.csv and manifest.toml bear names a scan writes, and notes.txt a name it does not. Even
    // the scan's own names, holding the user's content, make the directory foreign.
    for (const std::string own : {"runs.csv", "manifest.toml", "notes.txt"}) {
        SCOPED_TRACE(own);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", "nx = 60\nny = 40\n");
        fs::create_directory(dir / "out");
        WriteFile(dir / "out" / own, "mine\n");
        // The directory is refused both with and without --resume.
        for (const bool resume : {false, true}) {
            std::vector<std::string> options = {"--out", "out"};
            if (resume) options.push_back("--resume");
            const CliResult result = Scan(dir, options);
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find("holds files that are not of this scan (\"" + own + "\")"), std::string::npos)
                << result.err;
            // The user's file stays alone in the directory with its content unchanged.
            EXPECT_EQ(DirectoryEntries(dir / "out"), std::vector<std::string>{own});
            EXPECT_EQ(ReadFile(dir / "out" / own), "mine\n");
        }
    }
}

TEST(ScanFaultTest, TwoScansStartedOnOneNewDirectoryLeaveOneWholeScan) {
    // Four rounds, because which scan wins the race can differ from one run to the next.
    for (int round = 0; round < 4; ++round) {
        ScratchDirectory dir;
        WriteFile(dir / "a.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
        WriteFile(dir / "b.toml", "nx = 60\nny = 41\nxcrit = [0.3, 0.4]\n");
        CliChild a(dir.Path(), {"scan", "a.toml", "--out", "out"});
        // Both children start before either is waited on, so they race for the same new out
        // directory.
        CliChild b(dir.Path(), {"scan", "b.toml", "--out", "out"});
        const CliResult ra = a.Wait(), rb = b.Wait();
        // Adding the two booleans counts the successes: exactly one scan may succeed.
        ASSERT_EQ((ra.exitCode == 0) + (rb.exitCode == 0), 1) << ra.err << rb.err;
        const CliResult& loser = ra.exitCode == 0 ? rb : ra;
        EXPECT_EQ(loser.exitCode, 2) << loser.err;
        const std::string winner = ra.exitCode == 0 ? "a.toml" : "b.toml";
        // The kept grid copy is the winner's, so the loser wrote nothing over it.
        EXPECT_EQ(ReadFile(dir / "out/grid.toml"), ReadFile(dir / winner));
        // The winner's scan is whole, so its resume has nothing left to refuse.
        EXPECT_EQ(RunCli(dir.Path(), {"scan", winner, "--out", "out", "--resume"}).exitCode, 0);
    }
}

TEST(ScanFaultTest, AJournalCutAfterItsHeaderOrWithinItIsKeptWholeAcrossResumes) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
    ASSERT_EQ(Scan(dir, {"--out", "whole"}).exitCode, 0);
    const std::string journal = ReadFile(dir / "whole/finished-units.log");
    // Cut points: just after the header line, halfway through the header, and an empty journal.
    for (const std::size_t cut : {journal.find('\n') + 1, journal.find('\n') / 2, std::size_t{0}}) {
        SCOPED_TRACE(cut);
        const std::string out = "cut" + std::to_string(cut);
        fs::create_directory(dir / out);
        fs::copy_file(dir / "whole/grid.toml", dir / out / "grid.toml");
        WriteFile(dir / out / "finished-units.log", journal.substr(0, cut));
        // Two resumes each. The first completes the scan, and the second must find it complete and
        // change nothing.
        for (int resume = 0; resume < 2; ++resume) {
            const CliResult result = Scan(dir, {"--out", out, "--resume"});
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
        // The expression joins the whole journal back together. The journal must therefore match
        // the uninterrupted scan's byte for byte, with no repeated or partial header.
        EXPECT_EQ(ReadFile(dir / out / "finished-units.log"), journal.substr(0, journal.find('\n') + 1) +
                                                                   journal.substr(journal.find('\n') + 1));
        EXPECT_EQ(ReadFile(dir / out / "runs.csv"), ReadFile(dir / "whole/runs.csv"));
    }
}

// A full disk stops the scan with what finished kept; --resume completes it once there is room.
TEST(ScanFaultTest, AFullDiskIsReportedAndResumeCompletesTheScan) {
    ScratchDirectory dir;
    // xcrit from 0.2 to 0.5 in steps of 0.01 gives 31 sets, with 4 replicates each.
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = { from = 0.2, to = 0.5, step = 0.01 }\nreplicates = 4\n");
    ASSERT_EQ(Scan(dir, {"--out", "whole"}).exitCode, 0);
    // File-size limits of 1000, 12000 and 60000 bytes stop the scan at different points of its
    // writing.
    for (const long limit : {1000L, 12000L, 60000L}) {
        SCOPED_TRACE(limit);
        const std::string out = "full" + std::to_string(limit);
        ChildControl fullDisk;
        fullDisk.beforeStart = [limit] {
            // With RLIMIT_FSIZE set, a write past the limit fails with EFBIG, whose message is
            // "File too large".
            const rlimit files{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &files);
        };
        const CliResult full = RunCli(dir.Path(), {"scan", "grid.toml", "--out", out}, StandardOutput::Captured, {}, fullDisk);
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
        EXPECT_NE(full.err.find("run the same command with --resume"), std::string::npos) << full.err;
        // A stopped scan writes no tables.
        EXPECT_FALSE(fs::exists(dir / out / "runs.csv"));
        // Resume runs without the limit and must complete what the stopped scan kept.
        const CliResult resumed = Scan(dir, {"--out", out, "--resume"});
        ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
        EXPECT_EQ(ReadFile(dir / out / "runs.csv"), ReadFile(dir / "whole/runs.csv"));
        EXPECT_EQ(ReadFile(dir / out / "summary.csv"), ReadFile(dir / "whole/summary.csv"));
    }
}

}  // namespace

namespace {

// Every scan tells its plan first and ends with one line; --dry-run tells the plan and writes
// nothing; a plan above the limits is refused unless --allow-large is given.
TEST(ScanPlanTest, APlanComesFirstAndTheScanEndsWithOneLine) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\ndx = [3, 5]\nxcrit = [0.3, 0.4]\nreplicates = 3\n");
    // --dry-run with --list prints the plan on standard error and the table of sets on standard
    // output.
    const CliResult dry = Scan(dir, {"--out", "out", "--dry-run", "--list"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"}) << "a dry run writes nothing";
    // 612 compositions = 4 sets x 3 replicates x 51. 612 x 60 x 40 = 1468800 lattice points,
    // printed as 1.47e+06.
    EXPECT_NE(dry.err.find("raftmere-sim: plan: 4 sets x 3 replicates = 4 units (a set with its replicates each), "
                           "612 compositions, 1.47e+06 lattice points in all\n  time: about "),
              std::string::npos) << dry.err;
    EXPECT_NE(dry.err.find("\n  disk: about "), std::string::npos) << dry.err;
    // One row per set, with the later key, xcrit, varying fastest. The table lists only the keys
    // that vary.
    EXPECT_EQ(dry.out, "set        dx     xcrit\n  1         3       0.3\n  2         3       0.4\n"
                       "  3         5       0.3\n  4         5       0.4\n");

    const CliResult run = Scan(dir, {"--out", "out"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.err);
    // Four lines in all: the plan, its time and disk lines, and the done line.
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[0].rfind("raftmere-sim: plan: 4 sets", 0), 0u);
    EXPECT_EQ(lines[3].rfind("raftmere-sim: done: runs.csv, summary.csv, plots/ and manifest.toml in \"out\"; "
                             "4 of 4 units, ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3].find(" wall, "), std::string::npos);
    EXPECT_NE(lines[3].find(" processor time."), std::string::npos);
}

TEST(ScanPlanTest, AScanAboveTheLimitsIsRefusedWithItsPlanAndTheOverride) {
    struct Case {
        std::string grid;
        std::string expected;
    };
    // nx and ny from 10 to 2000 each give 1991 values, 1991 x 1991 = 3964081 sets.
    const Case cases[] = {
        {"nx = { from = 10, to = 2000, step = 1 }\nny = { from = 10, to = 2000, step = 1 }\n",
         "plan: 3964081 sets x 1 replicate = 3964081 units"},
        // Some 120 hours, far enough above the 24 hours of the limit that a fast machine still
        // sees it (a default-size lattice's million sweeps come near it).
        {"nx = 4000\nny = 4000\nreplicates = 1000000\n", "plan: 1 set x 1000000 replicates = 1 unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ScratchDirectory dir;
        WriteFile(dir / "grid.toml", c.grid);
        const CliResult result = Scan(dir, {"--out", "out"});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("nothing was run. Give --allow-large to run it all the same"), std::string::npos)
            << result.err;
        // A refused plan, like a refused grid, leaves only the grid behind.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"});
    }
}

// --shard-index I --shard-count N (I from 0, as job arrays number their tasks) is --shard I+1/N.
TEST(ScanPlanTest, ZeroBasedShardIndicesNameTheSameShards) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    // Indices 0 and 1 with a count of 2 must name the shards 1/2 and 2/2.
    for (const std::string i : {"0", "1"}) {
        const CliResult result = Scan(dir, {"--shard-index", i, "--shard-count", "2", "--out", "s" + i});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    ASSERT_EQ(Scan(dir, {"--shard", "2/2", "--out", "second", }).exitCode, 0);
    // The journal of index 1 must match that of --shard 2/2 byte for byte.
    EXPECT_EQ(ReadFile(dir / "s1/finished-units.log"), ReadFile(dir / "second/finished-units.log"));
    ASSERT_EQ(RunCli(dir.Path(), {"merge", "s0", "s1", "--out", "merged"}).exitCode, 0);
    ASSERT_EQ(Scan(dir, {"--out", "whole"}).exitCode, 0);
    // Both shards merge into the same runs.csv as a whole scan.
    EXPECT_EQ(ReadFile(dir / "merged/runs.csv"), ReadFile(dir / "whole/runs.csv"));

    struct Bad {
        std::vector<std::string> options;
        std::string expected;
    };
    // An index at or past the count, an index without a count, and both forms given together.
    const Bad bad[] = {
        {{"--shard-index", "2", "--shard-count", "2"}, "--shard-index 2 is not allowed with --shard-count 2: give I from 0 to 1"},
        {{"--shard-index", "0"}, "--shard-index I and --shard-count N go together"},
        {{"--shard-index", "0", "--shard-count", "2", "--shard", "1/2"}, "not both"},
    };
    for (const Bad& b : bad) {
        std::vector<std::string> options = b.options;
        options.insert(options.end(), {"--out", "bad"});
        const CliResult result = Scan(dir, options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(b.expected), std::string::npos) << result.err;
        // None of these options creates --out.
        EXPECT_FALSE(fs::exists(dir / "bad"));
    }
}

}  // namespace

namespace {

TEST(ScanRecordTest, VersionAndManifestTellWhatRanWhereAndHow) {
    const CliResult version = RunCli(fs::current_path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out.rfind("raftmere-sim ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find(" (build "), std::string::npos) << version.out;

    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n");
    // An --out containing a space checks that command_line quotes it as a shell would.
    ASSERT_EQ(Scan(dir, {"--out", "my results", "--threads", "2"}).exitCode, 0);
    std::string manifest = ReadFile(dir / "my results/manifest.toml");
    // Takes the text after "(build ". substr(0, size - 2) then drops the closing parenthesis and
    // the line feed, leaving the build string the manifest quotes.
    const std::string build = version.out.substr(version.out.find("(build ") + 7);
    EXPECT_NE(manifest.find("build = \"" + build.substr(0, build.size() - 2) + "\"\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("command_line = \"raftmere-sim scan grid.toml --out 'my results' --threads 2\"\n"),
              std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\nhost = \""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\nresumed = false\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\nthreads_per_process = 2\n"), std::string::npos) << manifest;
    // Resuming the finished scan must record resumed = true in its manifest.
    ASSERT_EQ(Scan(dir, {"--out", "my results", "--resume"}).exitCode, 0);
    EXPECT_NE(ReadFile(dir / "my results/manifest.toml").find("\nresumed = true\n"), std::string::npos);

    for (const std::string shard : {"1", "2"}) {
        // Shard 1 runs with one thread and shard 2 with two, so the merged manifest can show each
        // shard's own count.
        ASSERT_EQ(Scan(dir, {"--shard", shard + "/2", "--threads", shard, "--out", "s" + shard}).exitCode, 0);
    }
    ASSERT_EQ(RunCli(dir.Path(), {"merge", "s2", "s1", "--out", "merged"}).exitCode, 0);
    manifest = ReadFile(dir / "merged/manifest.toml");
    // In a manifest's own section, started follows threads_per_process. That pairing with 1 would
    // be shard 1's count reported as the merge's own.
    EXPECT_EQ(manifest.find("threads_per_process = 1\nstarted"), std::string::npos) << "a merge ran no threads itself";
    // Each shard gets a [[shard]] block naming its shard, its directory and then its host.
    EXPECT_NE(manifest.find("[[shard]]\nshard = \"1/2\"\ndirectory = \"s1\"\nhost = \""), std::string::npos) << manifest;
    // Shard 2's block carries its own processes and thread count.
    EXPECT_NE(manifest.find("processes = 1\nthreads_per_process = 2\n"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("command_line = \"raftmere-sim merge s2 s1 --out merged\""), std::string::npos) << manifest;
}

// merge takes a new or empty --out, or one holding its own earlier result; never a scan or the
// user's files.
TEST(ScanRecordTest, MergeIsAsCarefulWithItsOutDirectoryAsScan) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
    for (const std::string shard : {"1", "2"}) ASSERT_EQ(Scan(dir, {"--shard", shard + "/2", "--out", "s" + shard}).exitCode, 0);
    WriteFile(dir / "other.toml", "nx = 60\nny = 41\n");
    ASSERT_EQ(RunCli(dir.Path(), {"scan", "other.toml", "--out", "other"}).exitCode, 0);
    // A directory holding a file with a scan's result name but the user's content.
    fs::create_directory(dir / "mine");
    WriteFile(dir / "mine/runs.csv", "my own\n");

    struct Case {
        std::string out;
        std::string expected;
    };
    // A whole scan, a shard and the user's directory: each must be refused and left unchanged.
    for (const Case& c : {Case{"other", "--out \"other\" holds a scan"}, Case{"s1", "--out \"s1\" holds a scan"},
                          Case{"mine", "holds files that are not of a merge of these shards (\"runs.csv\")"}}) {
        const std::vector<std::string> before = DirectoryEntries(dir / c.out);
        const CliResult result = RunCli(dir.Path(), {"merge", "s1", "s2", "--out", c.out});
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_EQ(DirectoryEntries(dir / c.out), before);
    }
    EXPECT_EQ(ReadFile(dir / "mine/runs.csv"), "my own\n");
    ASSERT_EQ(RunCli(dir.Path(), {"merge", "s1", "s2", "--out", "merged"}).exitCode, 0);
    const CliResult again = RunCli(dir.Path(), {"merge", "s1", "s2", "--out", "merged"});
    // A second merge of the same shards into its own earlier output is accepted.
    EXPECT_EQ(again.exitCode, 0) << "its own earlier result is replaced: " << again.err;
}

// A second merge into the --out that a first one is writing is told that the first holds it, not
// that the files the first has written so far are foreign.
TEST(ScanRecordTest, AMergeIntoADirectoryAnotherMergeIsWritingSaysSo) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 60\nny = 40\nxcrit = [0.3, 0.4]\n");
    for (const std::string shard : {"1", "2"}) ASSERT_EQ(Scan(dir, {"--shard", shard + "/2", "--out", "s" + shard}).exitCode, 0);
    // The first merge, as it is seen between its claim and its last file: the directory locked,
    // its tables written, no manifest yet.
    fs::create_directory(dir / "merged");
    WriteFile(dir / "merged/runs.csv", "set,replicate\n");
    // O_DIRECTORY opens the directory itself so flock can lock it, and O_CLOEXEC keeps the
    // descriptor out of the child program.
    const int held = ::open((dir / "merged").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // LOCK_EX | LOCK_NB takes an exclusive lock without waiting. It must succeed, since nothing
    // else holds the directory.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // The lock is held while the second merge runs and released only after it returns.
    const CliResult second = RunCli(dir.Path(), {"merge", "s1", "s2", "--out", "merged"});
    ::close(held);
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find("\"merged\" is in use by another scan or merge that is still running"), std::string::npos)
        << second.err;
    // The half-written runs.csv is left as it was, alone in the directory.
    EXPECT_EQ(DirectoryEntries(dir / "merged"), std::vector<std::string>{"runs.csv"});
    EXPECT_EQ(ReadFile(dir / "merged/runs.csv"), "set,replicate\n");
}

}  // namespace
