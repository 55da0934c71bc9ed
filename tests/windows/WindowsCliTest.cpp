// raftmere-sim.exe as Windows users and scripts meet it: faults while it writes its files, Ctrl+C,
// device names, file names in any script, and a build without Qt.
#include "core/Utf8Path.h"
#include "tests/support/TestFiles.h"
#include "tests/windows/WindowsProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// The name a run writes when no --output is given; every fault case expects the earlier copy of it
// to survive unchanged.
const std::string kDataFile = "Simulation Data.txt";
const std::string kEarlierData = "an earlier run's data\n";

// A null ctrlC means no Ctrl+C is pressed and the program shares no new console.
ProgramResult RunSim(const fs::path& directory, const std::vector<std::string>& arguments,
                     const CtrlC* ctrlC = nullptr, StandardOutput output = StandardOutput::Captured) {
    return RunWindowsProgram(ProgramBesideThisOne("raftmere-sim.exe"), directory, arguments, output, ctrlC);
}

// True once a named temporary of the run's data file exists: the run is under way.
bool RunUnderWay(const fs::path& directory) {
    // Only the data file's temporaries count, so a Ctrl+C waits for them; pressed before the run
    // starts writing, it would not test that temporaries are discarded.
    for (const std::string& name : DirectoryEntries(directory)) {
        if (name.starts_with(kDataFile + ".partial-")) return true;
    }
    return false;
}

// A handle of this process (another program, for raftmere-sim) on a file, closed at the end.
class HeldFile {
public:
    // The file must already exist (OPEN_EXISTING). On failure the handle is INVALID_HANDLE_VALUE
    // and the destructor closes nothing. The share flags decide what raftmere-sim may still do
    // with the file while it is held.
    HeldFile(const fs::path& path, DWORD access, DWORD share)
        : m_Handle(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (m_Handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_Handle);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    HANDLE Handle() const { return m_Handle; }

private:
    HANDLE m_Handle;
};

// The command line of every fault case unless its arrange step replaces or extends it.
const std::vector<std::string> kSmallSweep{"--nx", "100", "--ny", "100"};
// The placement of this composition cannot finish; it runs for seconds before it gives up.
const std::vector<std::string> kLongPicture{"--picture", "--nx", "32768", "--ny", "2",    "--dx",
                                            "1",         "--dy", "1",     "--xchol", "1"};

// What a fault needs besides the command line, made ready in the run's directory, which holds
// an earlier data file.
struct Arranged {
    std::vector<std::string> arguments = kSmallSweep;
    // Type-erased, so any holder fits, and its deleter runs the holder's destructor when the test
    // resets it after the run.
    std::shared_ptr<void> keepAlive;  // a handle another program holds
    // When set, the test passes a CtrlC, which also gives the program a console of its own.
    bool pressCtrlC = false;
};

struct FaultCase {
    const char* name;
    std::function<Arranged(const ScratchDirectory&)> arrange;
    int exitCode;
    // Each part must appear somewhere in standard error. MissingFolder lists only the text up to
    // ": ", leaving the system's reason after it unchecked.
    std::vector<std::string> messageParts;
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// File faults expect exit code 1, Ctrl+C expects 130; every case must leave the earlier data file
// untouched.
const FaultCase kFaults[] = {
    {"ReadOnlyFile",
     [](const ScratchDirectory& dir) {
         ::SetFileAttributesW((dir / kDataFile).c_str(), FILE_ATTRIBUTE_READONLY);
         // The test clears the attribute again once the run has ended.
         return Arranged{};
     },
     1, {"The data file \"Simulation Data.txt\" cannot be replaced: it is read-only."}},
    {"HeldOpenByAnEditor",
     [](const ScratchDirectory& dir) {
         // As editors do: others may read and write, but not replace it.
         Arranged a;
         a.keepAlive = std::make_shared<HeldFile>(dir / kDataFile, GENERIC_READ | GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE);
         return a;
     },
     1, {"The data file \"Simulation Data.txt\" cannot be created: another program holds it open."}},
    {"HeldOpenExclusively",
     [](const ScratchDirectory& dir) {
         Arranged a;
         // Share mode 0: no other open of the file succeeds while this handle lives.
         a.keepAlive = std::make_shared<HeldFile>(dir / kDataFile, GENERIC_READ, 0);
         return a;
     },
     1, {"The data file \"Simulation Data.txt\" cannot be created: another program holds it open."}},
    {"LockedByAnotherRun",
     [](const ScratchDirectory& dir) {
         // The lock every raftmere-sim takes on the file it writes.
         auto held = std::make_shared<HeldFile>(dir / kDataFile, GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
         // Locks one byte at an offset whose high 32 bits are 0x7FFFFFFF. Locking past a file's
         // end is allowed, and reads of the real contents are not blocked. The handle shares read,
         // write and delete, so only the lock stands in the program's way.
         OVERLAPPED where{};
         where.OffsetHigh = 0x7FFFFFFF;
         ::LockFileEx(held->Handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where);
         Arranged a;
         a.keepAlive = held;
         return a;
     },
     1, {"The data file \"Simulation Data.txt\" cannot be created: another program holds it open."}},
    {"DomainsFileHeldOpenByAnEditor",
     [](const ScratchDirectory& dir) {
         // domains.csv must exist because HeldFile opens only existing files; the test afterwards
         // checks the data file and the directory listing.
         WriteFile(dir / "domains.csv", "the earlier table\n");
         Arranged a;
         a.arguments.insert(a.arguments.end(), {"--domains", "domains.csv"});
         a.keepAlive = std::make_shared<HeldFile>(dir / "domains.csv", GENERIC_READ | GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE);
         return a;
     },
     1, {"The domains file \"domains.csv\" cannot be created: another program holds it open."}},
    {"FolderInTheWay",
     [](const ScratchDirectory& dir) {
         // A folder occupies the output name, so the program's file cannot take its place.
         fs::create_directory(dir / "result.txt");
         Arranged a;
         a.arguments.insert(a.arguments.end(), {"--output", "result.txt"});
         return a;
     },
     1, {"The data file \"result.txt\" cannot be created: it is a folder."}},
    {"MissingFolder",
     [](const ScratchDirectory&) {
         Arranged a;
         // The path goes into a subfolder that does not exist.
         a.arguments.insert(a.arguments.end(), {"--output", "missing\\data.txt"});
         return a;
     },
     1, {"The data file \"missing\\data.txt\" cannot be created: "}},
    {"CtrlC",
     [](const ScratchDirectory&) {
         Arranged a;
         // The long run makes sure the program is still working when Ctrl+C arrives.
         a.arguments = kLongPicture;
         a.pressCtrlC = true;
         return a;
     },
     130, {"raftmere-sim: interrupted; files not yet complete were discarded."}},
};

class WindowsFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(WindowsFaultTest, TheEarlierFileStaysByteForByteAndNothingIsLeftBehind) {
    const FaultCase& c = GetParam();
    ScratchDirectory dir;
    // Written before arranging, because several arrangements open this file and HeldFile needs it
    // to exist.
    WriteFile(dir / kDataFile, kEarlierData);
    Arranged arranged = c.arrange(dir);
    // Taken after arranging, so files a case creates (domains.csv, result.txt) count as expected
    // entries.
    const std::vector<std::string> before = dir.Entries();
    // Always built, but passed only when the case asks for Ctrl+C.
    const CtrlC ctrlC{[&] { return RunUnderWay(dir.Path()); }};
    const ProgramResult result = RunSim(dir.Path(), arranged.arguments, arranged.pressCtrlC ? &ctrlC : nullptr);
    // Released only after the run returns, so the fault lasts the whole run.
    arranged.keepAlive.reset();
    ::SetFileAttributesW((dir / kDataFile).c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    for (const std::string& part : c.messageParts) {
        EXPECT_NE(result.err.find(part), std::string::npos) << "expected: " << part << "\ngot: " << result.err;
    }
    // The standard output must not report the failed run as saved.
    EXPECT_EQ(result.out.find("Data was saved"), std::string::npos) << "a failed run is not called saved";
    EXPECT_EQ(ReadFile(dir / kDataFile), kEarlierData);
    // Any leftover ".partial-" temporary or new file would change the listing.
    EXPECT_EQ(dir.Entries(), before) << "nothing half-written or temporary is left";
}

// Test names come from the case names, which use only letters as gtest requires.
INSTANTIATE_TEST_SUITE_P(Faults, WindowsFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(WindowsCliTest, DeviceNamesAreWrittenInPlaceAndNeverBecomeFiles) {
    ScratchDirectory dir;
    // Both spellings, since Windows matches device names regardless of case.
    for (const char* device : {"NUL", "nul"}) {
        const ProgramResult result = RunSim(dir.Path(), {"--nx", "100", "--ny", "100", "--output", device});
        EXPECT_EQ(result.exitCode, 0) << device << ": " << result.err;
        EXPECT_NE(result.out.find("Data was saved in Simulation Data"), std::string::npos) << device;
    }
    // Had the program written a file or a temporary instead of the device, the folder would not be
    // empty.
    EXPECT_TRUE(dir.Entries().empty()) << "the device was not replaced by a file";
}

// Kept copies are read back from the file a run wrote, which a device cannot give: refused as
// bad usage before anything runs, as Linux refuses /dev/null.
TEST(WindowsCliTest, KeptRunsOfADeviceAreRefusedBeforeAnythingIsWritten) {
    // Two options times two spellings gives four runs, each in a fresh folder.
    for (const std::string option : {"--output", "--domains"}) {
        for (const std::string device : {"NUL", "nul"}) {
            SCOPED_TRACE(option + " " + device);
            ScratchDirectory dir;
            const ProgramResult result =
                RunSim(dir.Path(), {"--nx", "100", "--ny", "100", "--runs", "2", "--keep-runs", option, device});
            // Exit code 2 is the usage-error code, as in the Qt test below.
            EXPECT_EQ(result.exitCode, 2) << result.err;
            EXPECT_NE(result.err.find("--keep-runs copies every run's files, but " + option + " \"" + device +
                                      "\" is not a regular file (a device or FIFO) and cannot be read back"),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(result.out.find("Data was saved"), std::string::npos) << result.out;
            EXPECT_TRUE(dir.Entries().empty()) << "nothing is written";
        }
    }
}

TEST(WindowsCliTest, AStartWithoutStandardOutputStillWritesTheDataFile) {
    ScratchDirectory dir;
    // The program starts with a null standard output handle; standard error is still captured.
    const ProgramResult result = RunSim(dir.Path(), kSmallSweep, nullptr, StandardOutput::NotGiven);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "") << "the messages went nowhere, as the caller asked";
    // Checks that the whole data file was written despite the missing output handle.
    EXPECT_EQ(SplitLines(ReadFile(dir / kDataFile)).size(), 54u);
}

TEST(WindowsCliTest, JapaneseFolderAndFileNamesWorkWhateverTheCodePage) {
    ScratchDirectory dir;
    // UTF-8 bytes; QuoteArgument turns them into UTF-16, so the console code page never touches
    // the name.
    const std::string folder = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";  // データ
    const std::string file = "\xE7\xB5\x90\xE6\x9E\x9C.txt";            // 結果.txt
    fs::create_directory(dir.Path() / PathFromUtf8(folder));
    const ProgramResult named = RunSim(dir.Path(), {"--nx", "100", "--ny", "100", "--output", folder + "\\" + file});
    ASSERT_EQ(named.exitCode, 0) << named.err;
    const ProgramResult plain = RunSim(dir.Path(), {"--nx", "100", "--ny", "100"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Same inputs give the same bytes, so the named file matches the default file of a plain run.
    EXPECT_EQ(ReadFile(dir.Path() / PathFromUtf8(folder) / PathFromUtf8(file)), ReadFile(dir / kDataFile));
    // Only the named file is in the folder, with no temporary beside it.
    EXPECT_EQ(DirectoryEntries(dir.Path() / PathFromUtf8(folder)), std::vector<std::string>{file});

    // A message names the file as given, in UTF-8.
    const ProgramResult refused = RunSim(dir.Path(), {"--output", folder + "\\missing\\" + file});
    // The missing subfolder makes the program refuse the path.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("\"" + folder + "\\missing\\" + file + "\" cannot be created"), std::string::npos)
        << refused.err;
}

TEST(WindowsCliTest, PicturesNeedQtAndAreRefusedBeforeAnythingIsWritten) {
    ScratchDirectory dir;
    // Asks for a PNG, which this build cannot make.
    const ProgramResult result = RunSim(dir.Path(), {"--picture", "--png", "lattice.png"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--png is not available: this raftmere-sim was built without Qt"), std::string::npos)
        << result.err;
    EXPECT_TRUE(dir.Entries().empty());
}

// dx takes 2 values and each runs 2 replicates, so the scan does 2×2 runs.
const std::string kSmallGrid = "nx = 100\nny = 100\ndx = [3, 5]\nreplicates = 2\n";

TEST(WindowsCliTest, AScanWithoutQtWritesEveryTableAndSaysThatPlotsWereNotMade) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", kSmallGrid);
    const std::string out = "\xE8\xB5\xB0\xE6\x9F\xBB";  // 走査
    const ProgramResult result = RunSim(dir.Path(), {"scan", "grid.toml", "--out", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string notMade = "plots were not made: this raftmere-sim was built without Qt";
    EXPECT_NE(result.err.find("raftmere-sim: " + notMade), std::string::npos) << result.err;
    const fs::path results = dir.Path() / PathFromUtf8(out);
    // Exactly these six entries: the tables, the copied grid and the journal, with no plot files.
    EXPECT_EQ(DirectoryEntries(results), (std::vector<std::string>{"finished-units.log", "grid.toml", "manifest.toml",
                                                                   "runs.csv", "summary.csv", "unit-results.bin"}));
    EXPECT_NE(result.err.find("done: runs.csv, summary.csv and manifest.toml in \"" + out + "\""), std::string::npos)
        << result.err;
    EXPECT_NE(ReadFile(results / "manifest.toml").find("plots = \"" + notMade), std::string::npos);
    // One header line plus 51 lines for each of the 2×2 runs: 1 + 4×51 = 205.
    EXPECT_EQ(SplitLines(ReadFile(results / "runs.csv")).size(), 1u + 2 * 2 * 51);
}

TEST(WindowsCliTest, CtrlCStopsAScanWhichResumesToTheSameResults) {
    ScratchDirectory dir;
    // xcrit steps from 0.30 to 0.40 by 0.01, with 2 replicates per value.
    const std::string grid = "nx = 1000\nny = 1000\nxcrit = { from = 0.30, to = 0.40, step = 0.01 }\nreplicates = 2\n";
    WriteFile(dir / "grid.toml", grid);
    const std::vector<std::string> scan{"scan", "grid.toml", "--threads", "1", "--out"};
    // Takes the argument list by value, so each call extends its own copy of scan.
    auto with = [](std::vector<std::string> arguments, std::initializer_list<std::string> more) {
        arguments.insert(arguments.end(), more);
        return arguments;
    };
    // Ctrl+C once the first unit is recorded (the journal's header line, then a line per unit).
    const CtrlC afterOneUnit{[&] {
        // Existence is checked first, because the journal appears only once the scan has started.
        return fs::exists(dir / "stopped" / "finished-units.log") &&
               SplitLines(ReadFile(dir / "stopped" / "finished-units.log")).size() > 1;
    }};
    const ProgramResult stopped = RunSim(dir.Path(), with(scan, {"stopped"}), &afterOneUnit);
    ASSERT_EQ(stopped.exitCode, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("units are finished and kept in \"stopped\""), std::string::npos) << stopped.err;
    // A stopped scan keeps its finished units but writes no result tables.
    EXPECT_FALSE(fs::exists(dir / "stopped" / "runs.csv")) << "no results from a stopped scan";

    // Resumes in the same folder, where the journal of finished units was kept.
    const ProgramResult resumed = RunSim(dir.Path(), with(scan, {"stopped", "--resume"}));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    const ProgramResult whole = RunSim(dir.Path(), with(scan, {"whole"}));
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    // Byte-equal tables show that resuming neither repeats nor loses a unit.
    for (const char* table : {"runs.csv", "summary.csv"}) {
        EXPECT_EQ(ReadFile(dir / "stopped" / table), ReadFile(dir / "whole" / table)) << table;
    }
}

}  // namespace
