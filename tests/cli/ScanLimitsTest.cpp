// No input makes a scan or merge print or hold more than the grid itself needs: counts read from
// its files are bounded by what the command line accepts, each list of problems shows its first
// ten and how many more, and text from a grid reaches the terminal as it is stored.
#include "tests/cli/CliProcess.h"
#include "scan/Checksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kLimitsGrid = "nx = 60\nny = 40\nxcrit = [0.3, 0.35, 0.4]\n";

// A journal header line as one who edits the file writes it: with its checksum made right.
std::string ForgedHeader(const std::string& fingerprint, const std::string& shard) {
    const std::string text = "raftmere-sim scan journal 2 grid " + fingerprint + " shard " + shard;
    scan::Checksum sum;
    sum.Add(text);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum.Value()));
    return text + " " + hex + "\n";
}

struct ListCase {
    const char* name;
    // Makes what the command needs in `dir`; returns its arguments.
    std::function<std::vector<std::string>(const ScratchDirectory& dir)> arrange;
    std::vector<std::string> expected;  // parts of standard error, in this order
    std::string notExpected;
};

// A finished shard of the small grid in `out`.
void ScanShard(const ScratchDirectory& dir, const std::string& shard, const std::string& out) {
    WriteFile(dir / "grid.toml", kLimitsGrid);
    const CliResult result = RunCli(dir.Path(), {"scan", "grid.toml", "--shard", shard, "--out", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

const ListCase kLists[] = {
    {"AGridOfFiftyThousandUnknownKeys",
     [](const ScratchDirectory& dir) {
         std::string text;
         for (int k = 1; k <= 50'000; ++k) text.append("k").append(std::to_string(k)).append(" = 1\n");
         WriteFile(dir / "keys.toml", text);
         return std::vector<std::string>{"scan", "keys.toml", "--out", "out"};
     },
     {"raftmere-sim: ", "  keys.toml:1:1: unknown key \"k1\"", "  keys.toml:10:1: unknown key \"k10\"",
      "  and 49990 more problems, 50000 in all.\n"},
     "unknown key \"k11\""},
    {"AMergeOfOneShardOfAMillion",
     [](const ScratchDirectory& dir) {
         ScanShard(dir, "1/1000000", "s1");
         return std::vector<std::string>{"merge", "s1", "--out", "merged"};
     },
     {"the shards cannot be merged, nothing was written:", "  shard 2/1000000 is missing",
      "  shard 11/1000000 is missing",
      "  and 999989 more shards are missing: the directories hold 1 of the 1000000 shards.\n"},
     "shard 12/1000000"},
    {"AMergeGivenOneShardTwelveTimes",
     [](const ScratchDirectory& dir) {
         ScanShard(dir, "1/3", "s1");
         std::vector<std::string> arguments{"merge"};
         for (int k = 0; k < 12; ++k) arguments.push_back("s1");
         arguments.insert(arguments.end(), {"--out", "merged"});
         return arguments;
     },
     {"  shard 1/3 is given twice: \"s1\" and \"s1\".", "  and 1 more directories that do not fit the others.\n"},
     "is missing"},
    {"AMergeOfAShardWithTwelveRecordsThatLie",
     [](const ScratchDirectory& dir) {
         ScanShard(dir, "1/1", "s1");
         std::string journal = ReadFile(dir / "s1/finished-units.log");
         for (int k = 0; k < 12; ++k) journal += "not a record\n";
         WriteFile(dir / "s1/finished-units.log", journal);
         return std::vector<std::string>{"merge", "s1", "--out", "merged"};
     },
     {"  shard 1/1 in \"s1\" is refused: 12 records of its finished-units.log cannot be believed",
      "    line 5: the line is damaged", "    line 9: the line is damaged", "    and 7 more\n"},
     "line 10:"},
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) { return out << c.name; }

class ProblemListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ProblemListTest, ListsItsFirstTenAndCountsTheRestWritingNothing) {
    const ListCase& c = GetParam();
    ScratchDirectory dir;
    const std::vector<std::string> arguments = c.arrange(dir);
    const std::vector<std::string> before = dir.Entries();
    const CliResult result = RunCli(dir.Path(), arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_LE(SplitLines(result.err).size(), 14u) << result.err.substr(0, 2000);
    std::size_t at = 0;
    for (const std::string& part : c.expected) {
        const std::size_t found = result.err.find(part, at);
        EXPECT_NE(found, std::string::npos) << "expected: " << part << "\ngot: " << result.err.substr(0, 2000);
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(result.err.find(c.notExpected), std::string::npos) << result.err.substr(0, 2000);
    EXPECT_EQ(dir.Entries(), before) << "a refused command writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProblemListTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A journal header with its checksum made right is believed only for a split --shard accepts;
// a merge would otherwise look for each of two billion shards.
TEST(ScanLimitsTest, AJournalNamingMoreShardsThanTheCommandLineAcceptsIsRefusedAsDamaged) {
    for (const std::string shard : {"1/1000001", "1/2147483647"}) {
        SCOPED_TRACE(shard);
        ScratchDirectory dir;
        ScanShard(dir, "1/3", "s1");
        std::vector<std::string> lines = SplitLines(ReadFile(dir / "s1/finished-units.log"));
        const std::string fingerprint = lines[0].substr(lines[0].find(" grid ") + 6, 16);
        std::string journal = ForgedHeader(fingerprint, shard);
        for (std::size_t i = 1; i < lines.size(); ++i) journal += lines[i] + "\n";
        WriteFile(dir / "s1/finished-units.log", journal);
        const std::string refusal = "\"s1/finished-units.log\" names shard " + shard +
                                    ", but a scan is split into at most 1000000 shards: its first line is damaged.";

        const CliResult merged = RunCli(dir.Path(), {"merge", "s1", "--out", "merged"});
        EXPECT_EQ(merged.exitCode, 2);
        EXPECT_EQ(merged.err, "raftmere-sim: " + refusal + "\n");
        EXPECT_FALSE(fs::exists(dir / "merged"));

        const CliResult resumed = RunCli(dir.Path(), {"scan", "grid.toml", "--shard", "1/3", "--out", "s1", "--resume"});
        EXPECT_EQ(resumed.exitCode, 2);
        EXPECT_NE(resumed.err.find("--resume: " + refusal), std::string::npos) << resumed.err;
        EXPECT_EQ(ReadFile(dir / "s1/finished-units.log"), journal) << "a refused resume leaves the journal";
    }
}

// What a shard's manifest says of the processes that ran it goes into the merge's manifest only
// when a scan can have it; a count past what an int holds is not cut down to a small one.
TEST(ScanLimitsTest, AShardsManifestCountsAreMergedOnlyWhenAScanCanHaveThem) {
    struct Case {
        std::string processes, threads;
        std::string expected;  // the shard's lines in the merged manifest
    };
    const Case cases[] = {
        {"3", "1024", "processes = 3\nthreads_per_process = 1024\n"},
        {"4294967299", "1025", ""},
        {"0", "-2", ""},
        {"2147483647", "0", "processes = 2147483647\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processes + " " + c.threads);
        ScratchDirectory dir;
        ScanShard(dir, "1/1", "s1");
        std::string manifest;
        for (const std::string& line : SplitLines(ReadFile(dir / "s1/manifest.toml"))) {
            if (line.starts_with("processes = ")) manifest += "processes = " + c.processes + "\n";
            else if (line.starts_with("threads_per_process = ")) manifest += "threads_per_process = " + c.threads + "\n";
            else manifest += line + "\n";
        }
        WriteFile(dir / "s1/manifest.toml", manifest);
        const CliResult merged = RunCli(dir.Path(), {"merge", "s1", "--out", "merged"});
        ASSERT_EQ(merged.exitCode, 0) << merged.err;
        const std::string written = ReadFile(dir / "merged/manifest.toml");
        const std::size_t shard = written.find("\n[[shard]]\n");
        ASSERT_NE(shard, std::string::npos) << written;
        const std::size_t host = written.find("host = ", shard);
        ASSERT_NE(host, std::string::npos) << written;
        const std::size_t after = written.find('\n', host) + 1;
        EXPECT_EQ(written.substr(after), c.expected) << written.substr(shard);
    }
}

// A key that reverses or isolates the text after it would make the message read otherwise than
// the grid holds it.
TEST(ScanLimitsTest, BidirectionalMarksInAGridAreShownEscaped) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "\"nx\\u202E\\u2066 = 1 #\\u2069\\u200F\" = 1\n");
    const CliResult result = RunCli(dir.Path(), {"scan", "grid.toml", "--out", "out"});
    EXPECT_EQ(result.exitCode, 2);
    for (const char* raw : {"\u202E", "\u2066", "\u2069", "\u200F"}) {
        EXPECT_EQ(result.err.find(raw), std::string::npos) << result.err;
    }
    EXPECT_NE(result.err.find("unknown key \"nx\\xe2\\x80\\xae\\xe2\\x81\\xa6 = 1 #\\xe2\\x81\\xa9\\xe2\\x80\\x8f\";"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"grid.toml"});
}

}  // namespace
