// What a scan believes of the files it reads is bounded by what its command line accepts, every
// list of problems is cut to its first few and a count, and text from a grid reaches a terminal
// as it is stored.
#include "core/Utf8Path.h"
#include "scan/PrintableText.h"
#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scan;

std::string HeaderProblem(const ScratchDirectory& dir) {
    try {
        ScanJournal::ReadHeader(dir.Path());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(accepted)";
}

// A header whose checksum is right is believed only for a split --shard could have made.
TEST(ScanLimitsTest, AJournalHeaderNamesNoMoreShardsThanTheCommandLineAccepts) {
    struct Case {
        Shard shard;
        std::string expected;  // empty: accepted
    };
    const Case cases[] = {
        {{1, 1'000'000}, ""},
        {{1'000'000, 1'000'000}, ""},
        {{1, 1'000'001}, "names shard 1/1000001, but a scan is split into at most 1000000 shards: its first line is damaged."},
        {{7, 2'147'483'647},
         "names shard 7/2147483647, but a scan is split into at most 1000000 shards: its first line is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShardText(c.shard));
        ScratchDirectory dir;
        WriteFile(dir / ScanJournal::kFileName, JournalHeaderLine({"0123456789abcdef", c.shard}));
        if (c.expected.empty()) {
            const auto header = ScanJournal::ReadHeader(dir.Path());
            ASSERT_TRUE(header.has_value());
            EXPECT_EQ(header->shard.index, c.shard.index);
            EXPECT_EQ(header->shard.count, c.shard.count);
        } else {
            const std::string problem = HeaderProblem(dir);
            const std::string expected = std::string("\"").append(Utf8FromPath(dir / ScanJournal::kFileName)).append("\" ") + c.expected;
            EXPECT_NE(problem.find(expected), std::string::npos)
                << problem;
        }
    }
    // Past what an int holds the number is no number: the line is not a header.
    ScratchDirectory dir;
    std::string line = JournalHeaderLine({"0123456789abcdef", Shard{1, 1'000'000}});
    line.replace(line.find("1/1000000"), 9, "1/2147483648");
    WriteFile(dir / ScanJournal::kFileName, line);
    EXPECT_NE(HeaderProblem(dir).find("is not the record of a raftmere-sim scan"), std::string::npos);
}

std::vector<std::string> GridProblems(const std::string& text) {
    try {
        ParseScanGrid(text, "g.toml");
    } catch (const GridError& error) {
        return error.Problems();
    }
    return {};
}

// The first ten problems in the order of the file, whatever order they are found in, then how
// many more.
TEST(ScanLimitsTest, AGridListsItsFirstTenProblemsInTheOrderOfTheFileAndCountsTheRest) {
    // Keys are read in their sorted order, here the reverse of the file's.
    std::string text;
    for (int k = 50'000; k > 0; --k) text.append("k").append(std::to_string(k)).append(" = 1\n");
    const std::vector<std::string> problems = GridProblems(text);
    ASSERT_EQ(problems.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(problems[i].substr(0, problems[i].find(';')),
                  "g.toml:" + std::to_string(i + 1) + ":1: unknown key \"k" + std::to_string(50'000 - i) + "\"");
    }
    EXPECT_EQ(problems[10], "and 49990 more problems, 50000 in all.");

    // A problem found late (a tie, checked after every key) still comes first when it is.
    const std::vector<std::string> mixed =
        GridProblems("dx = \"dz\"\n" + text.substr(0, text.find("k49980")) + "colour = 1\n");
    ASSERT_EQ(mixed.size(), 11u);
    EXPECT_EQ(mixed[0].substr(0, 20), "g.toml:1:6: dx = \"dz") << mixed[0];
    EXPECT_EQ(mixed[9].substr(0, 11), "g.toml:10:1") << mixed[9];
    EXPECT_EQ(mixed[10], "and 12 more problems, 22 in all.");

    // Ten problems are all listed, with no count after them.
    std::string ten;
    for (int k = 0; k < 10; ++k) ten.append("k").append(std::to_string(k)).append(" = 1\n");
    EXPECT_EQ(GridProblems(ten).size(), 10u);
}

// Marks that change how a terminal shows the text around them are escaped byte by byte, like
// control characters; every other character is shown as it is.
TEST(ScanLimitsTest, InvisibleFormatCharactersAreEscapedLikeControlCharacters) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"a\u200Eb\u200Fc", "a\\xe2\\x80\\x8eb\\xe2\\x80\\x8fc"},                    // left-to-right and right-to-left marks
        {"\u202A\u202B\u202C", "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac"},     // embeddings and their end
        {"key\u202Egnp.exe", "key\\xe2\\x80\\xaegnp.exe"},                           // the override that reverses
        {"\u202D", "\\xe2\\x80\\xad"},
        {"\u2066x\u2067y\u2068z\u2069", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa7y\\xe2\\x81\\xa8z\\xe2\\x81\\xa9"},  // isolates
        {"\u061C", "\\xd8\\x9c"},                                                    // the Arabic letter mark
        {"one\u2028two\u2029", "one\\xe2\\x80\\xa8two\\xe2\\x80\\xa9"},              // line and paragraph separators
        {"\x1b[31m\u009b", "\\x1b[31m\\xc2\\x9b"},                                   // control characters, as before
        // Their neighbours stay: joiners that emoji and scripts need, dashes, Japanese, accents.
        {"\u200D\u200C\u2010\u2027\u202F\u2065\u206A", "\u200D\u200C\u2010\u2027\u202F\u2065\u206A"},
        {"\u30C7\u30FC\u30BF caf\u00E9 \u05E9\u05DC\u05D5\u05DD", "\u30C7\u30FC\u30BF caf\u00E9 \u05E9\u05DC\u05D5\u05DD"},
        {"cut \xe2\x80", "cut \\xe2\\x80"},                                         // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
