/*
 * Checks the command line's refusals and help text by running the program in a scratch directory.
 * Every bad-usage case must exit with status 2 and print nothing to standard output. It must name
 * each expected part and --help on standard error, and leave the directory holding only the
 * earlier data file, unchanged. The help tests run --help with and without the scan command and
 * check the text against ParameterTable. The plain help must show every option and default; the
 * scan help must list every grid key in table order. Neither may write anything to the directory.
 */
#include "tests/cli/CliProcess.h"

#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Planted as the data file before each case, so that any write, truncation or append by a refused
// run shows up as a changed file.
const std::string kEarlierSweepData = "Lattice  10 x 10   Domain  5 x 5   Xcrit= 0.35\nan earlier run's data\n";

struct BadUsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> errorParts;  // each must appear in standard error
};

// Lets gtest print a failing parameter by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const BadUsageCase& c) { return out << c.name; }

class BadUsageTest : public testing::TestWithParam<BadUsageCase> {};

TEST_P(BadUsageTest, RefusedBeforeAnythingIsWritten) {
    const BadUsageCase& c = GetParam();
    ScratchDirectory dir;
    WriteFile(dir / kDataFile, kEarlierSweepData);
    const CliResult result = RunCli(dir.Path(), c.arguments);
    // Every refusal must exit with status 2, apart from the 0 that --help gives.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    for (const std::string& part : c.errorParts) {
        EXPECT_NE(result.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << result.err;
    }
    EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(dir / kDataFile), kEarlierSweepData);
    // Besides the planted data file, the directory must hold nothing: no PNG, no domains file and
    // no partial output.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Simulation Data.txt"});
}

// The last argument turns each case's name into its test name, so names must be unique valid
// identifiers. The cases cover parsing errors (unknown options, stray arguments, missing,
// malformed and out-of-range values), options that need other options (--seed and --generator
// pcg64, --png and --picture), and output files that clash, including paths that differ only by a
// leading "./". IntegerOverflow uses one above the largest 32-bit int, which the message must
// quote.
INSTANTIATE_TEST_SUITE_P(
    Options, BadUsageTest,
    testing::Values(
        BadUsageCase{"UnknownOption", {"--size", "10"}, {"unknown option \"--size\""}},
        BadUsageCase{"PositionalArgument", {"data.txt"}, {"unexpected argument \"data.txt\""}},
        BadUsageCase{"MissingValueAtEnd", {"--nx"}, {"--nx needs a value", "whole number"}},
        BadUsageCase{"OptionInPlaceOfValue", {"--xcrit", "--picture"}, {"--xcrit needs a value", "number"}},
        BadUsageCase{"TrailingGarbage", {"--nx", "12abc"}, {"--nx \"12abc\" is not a whole number"}},
        BadUsageCase{"TrailingGarbageAfterEquals", {"--runs=3x"}, {"--runs \"3x\" is not a whole number"}},
        BadUsageCase{"DecimalForInteger", {"--dx", "2.5"}, {"--dx \"2.5\" is not a whole number"}},
        BadUsageCase{"EmptyValue", {"--ny="}, {"--ny \"\" is not a whole number"}},
        BadUsageCase{"IntegerOverflow", {"--ny", "2147483648"}, {"--ny \"2147483648\" is out of range", "2147483647"}},
        BadUsageCase{"DecimalComma", {"--xcrit", "0,35"}, {"--xcrit \"0,35\" is not a number", "full stop"}},
        BadUsageCase{"NotANumber", {"--vld-dppc", "nan"}, {"--vld-dppc \"nan\"", "finite"}},
        BadUsageCase{"NumberOverflow", {"--vlo-chol=1e999"}, {"--vlo-chol \"1e999\" is out of range"}},
        BadUsageCase{"NoRuns", {"--runs", "0"}, {"--runs 0", "at least 1"}},
        BadUsageCase{"NegativeRuns", {"--runs=-2"}, {"--runs -2", "at least 1"}},
        BadUsageCase{"SwitchWithValue", {"--picture=yes"}, {"--picture takes no value"}},
        BadUsageCase{"EmptyFileName", {"--output="}, {"--output needs a file name"}},
        BadUsageCase{"UnknownGenerator", {"--generator", "mt19937", "--seed", "1"}, {"\"mt19937\" is not a generator", "pcg64"}},
        BadUsageCase{"Pcg64WithoutSeed", {"--generator", "pcg64"}, {"--generator pcg64 needs --seed"}},
        BadUsageCase{"SeedWithOriginal", {"--seed", "5"}, {"--seed needs --generator pcg64"}},
        BadUsageCase{"NegativeSeed", {"--generator=pcg64", "--seed=-1"}, {"--seed \"-1\"", "from 0 to 18446744073709551615"}},
        BadUsageCase{"PngWithoutPicture", {"--png", "p.png"}, {"--png needs --picture"}},
        BadUsageCase{"PngOverTheDataFile",
                     {"--picture", "--png", "./Simulation Data.txt"},
                     {"--png \"./Simulation Data.txt\" names the same file as --output \"Simulation Data.txt\""}},
        BadUsageCase{"DomainsWithoutFileName", {"--domains"}, {"--domains needs a value: a file name"}},
        BadUsageCase{"DomainsOverTheDataFile",
                     {"--domains", "Simulation Data.txt"},
                     {"--domains \"Simulation Data.txt\" names the same file as --output \"Simulation Data.txt\""}},
        BadUsageCase{"DomainsOverThePng",
                     {"--picture", "--png", "p.png", "--domains", "./p.png"},
                     {"--domains \"./p.png\" names the same file as --png \"p.png\""}},
        BadUsageCase{"PictureTooLargeForPng",
                     {"--picture", "--nx", "20000", "--ny", "20000", "--png", "p.png"},
                     {"20041 x 20041 pixels", "at most 268435456 pixels"}},
        BadUsageCase{"LatticeTooSmall", {"--nx", "0"}, {"--nx", "Nx = 0 is not allowed", "from 1 to 65539"}},
        BadUsageCase{"LatticeTooLarge", {"--ny", "70000"}, {"--ny", "Ny = 70000 is not allowed"}},
        BadUsageCase{"TooManyPoints", {"--nx", "60000", "--ny", "60000"}, {"Lattice 60000 x 60000 is not allowed"}},
        BadUsageCase{"WindowWiderThanHalo", {"--nx", "10", "--dx", "7"}, {"--dx", "Dx = 7", "at most 6"}},
        BadUsageCase{"WindowTallerThanHalo", {"--nx", "100", "--dy", "52"}, {"--dy", "Dy = 52", "at most 51"}},
        BadUsageCase{"EmptyWindow", {"--dy", "0"}, {"--dy: Dy = 0 is not allowed", "at least 1"}},
        BadUsageCase{"CompositionOfTwo", {"--picture", "--xchol", "2"}, {"--xchol", "below 2"}},
        BadUsageCase{"CholesterolBeyondTheLattice",
                     {"--picture", "--nx", "10", "--ny", "10", "--xchol", "1.5"},
                     {"--xchol", "300 cholesterol molecules", "at most 100 points"}}),
    [](const testing::TestParamInfo<BadUsageCase>& info) { return info.param.name; });

TEST(HelpTest, ExplainsEveryOptionAndRunsNothing) {
    ScratchDirectory dir;
    // --help placed after another option still wins: exit 0, nothing on standard error and no file
    // created.
    const CliResult result = RunCli(dir.Path(), {"--nx", "5", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // Every parameter's option starts a line; a valued one's lines (up to the next option or
    // section) show the record's default.
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        // Matching a newline, two spaces, the option and a space pins the option to the start of
        // an entry line. It also keeps one option name from matching a longer one that begins with
        // it.
        const std::size_t start = result.out.find(std::string("\n  ").append(parameter.cliOption).append(" "));
        ASSERT_NE(start, std::string::npos) << "help lacks \"" << parameter.cliOption << "\"";
        if (parameter.kind == ParameterKind::Bool) continue;
        // The entry ends at the next line starting with two spaces and a dash, or at a blank line,
        // whichever comes first. A missing one gives npos, the largest value, so min picks the
        // other; with neither, substr takes the rest of the text.
        const std::size_t end = std::min(result.out.find("\n  -", start + 1), result.out.find("\n\n", start + 1));
        const std::string text = result.out.substr(start + 1, end - start - 1);
        // The default must appear exactly as FormatParameterValue writes it, so the help and the
        // parameter record cannot disagree.
        EXPECT_NE(text.find(std::string("(default ").append(FormatParameterValue(parameter.Default())).append(")")),
                  std::string::npos)
            << text;
    }
    // Fixed texts that the help must contain but that do not come from the table, such as the
    // exit-status section.
    for (const char* part : {"--runs", "--output", "--png", "--domains", "--keep-runs", "Lattice Nx", "Domain Dx",
                             "nm^3/molecule", "65539", "H+1", "Exit status"}) {
        EXPECT_NE(result.out.find(part), std::string::npos) << "help lacks \"" << part << "\"";
    }
    EXPECT_TRUE(dir.Entries().empty());
}

// The scan help names every key a grid may vary, in the table's order, the last varying fastest.
TEST(HelpTest, ScanHelpNamesEveryGridKey) {
    ScratchDirectory dir;
    const CliResult result = RunCli(dir.Path(), {"scan", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    // If "Each of " is missing, find gives npos and substr throws, which fails the test.
    std::string paragraph = result.out.substr(result.out.find("Each of "));
    paragraph = paragraph.substr(0, paragraph.find("Further keys:"));
    std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
    // Line breaks and commas become spaces, so every key is surrounded by spaces however the text
    // wraps or separates it, and is found as a whole word.
    std::replace(paragraph.begin(), paragraph.end(), ',', ' ');
    std::size_t previous = 0;
    std::string_view last;
    for (const ParameterDescriptor& parameter : ParameterTable()) {
        if (parameter.gridKey.empty()) continue;
        const std::size_t listed = paragraph.find(std::string(" ").append(parameter.gridKey).append(" "));
        ASSERT_NE(listed, std::string::npos) << parameter.gridKey << " not in: " << paragraph;
        // Each key must come after the previous one. previous starts at 0, which the first key
        // always passes because the paragraph begins with "Each of".
        EXPECT_GT(listed, previous) << parameter.gridKey << " out of order in: " << paragraph;
        previous = listed;
        last = parameter.gridKey;
    }
    // last ends as the final table entry with a grid key, and the help must name it as the one
    // that varies fastest.
    EXPECT_NE(paragraph.find(std::string("(").append(last).append(" varies fastest)")), std::string::npos) << paragraph;
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
