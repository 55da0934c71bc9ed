// Faults a run of raftmere-sim can meet while it writes its files. Whatever happens, an earlier
// file stays byte for byte, nothing half-written or temporary is left, and nothing that is not a
// regular file the run created is removed.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Written before `arrange` runs, into the data file and `p.png`. Every case requires both to be
// unchanged afterwards.
const std::string kEarlierData = "an earlier run's data\n";
const std::string kEarlierPng = "an earlier picture\n";

// A small tmpfs over a directory, unmounted at the end.
class TmpfsMount {
public:
    // Mounting needs privilege, so a failure is recorded rather than thrown, and the cases use it
    // to skip. `size` caps the file system, for example at "64k".
    explicit TmpfsMount(const fs::path& where, const char* size) : m_Where(where) {
        fs::create_directory(where);
        const std::string options = std::string("size=") + size;
        m_Mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TmpfsMount() {
        // MNT_DETACH unmounts even while something still uses the mount, so teardown does not
        // fail.
        if (m_Mounted) ::umount2(m_Where.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_Mounted; }
    // The remount comes after the earlier file is written, so that file exists but nothing new can
    // be created beside it.
    bool MakeReadOnly() const {
        return ::mount("tmpfs", m_Where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_Where;
    bool m_Mounted = false;
};

// Fills the file system of `directory` to the last block.
void FillUp(const fs::path& directory) {
    // Writes 4096-byte blocks until a write returns 0 or fails, which leaves the filler in place.
    // The filler is therefore part of the directory's listing before the run.
    const int fd = ::open((directory / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

// "name (kind)" of every entry, sorted.
std::vector<std::string> EntriesWithKinds(const fs::path& directory) {
    std::vector<std::string> entries;
    for (const std::string& name : DirectoryEntries(directory)) {
        // `symlink_status` describes the link itself, so replacing a link, device or FIFO with a
        // regular file changes its entry.
        const fs::file_status status = fs::symlink_status(directory / name);
        const char* kind = fs::is_symlink(status)          ? "link"
                           : fs::is_character_file(status) ? "device"
                           : fs::is_fifo(status)           ? "fifo"
                           : fs::is_directory(status)      ? "directory"
                                                           : "file";
        entries.push_back(name + " (" + kind + ")");
    }
    return entries;
}

// What a fault needs besides the command line, made ready in the run's directory.
struct Arranged {
    std::vector<std::string> arguments;
    ChildControl control;
    std::vector<std::string> environment;
    // Relative to the run's directory. The test body checks the earlier data file here.
    fs::path dataFolder = ".";             // where "Simulation Data.txt" lies
    // Holds a `TmpfsMount` so that the mount outlives the run. Releasing it unmounts.
    std::shared_ptr<void> keepAlive;       // a mount
    // Set when the fault cannot be arranged here, which makes the test skip with this text.
    std::optional<std::string> skip;
};

Arranged Args(std::vector<std::string> arguments) {
    Arranged a;
    a.arguments = std::move(arguments);
    return a;
}

struct FaultCase {
    const char* name;
    // Called after the test body has written both earlier files into the scratch directory.
    std::function<Arranged(const ScratchDirectory&)> arrange;
    int exitCode;
    std::vector<std::string> messageParts;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

const std::vector<std::string> kSmallSweep{"--nx", "100", "--ny", "100"};
// The placement of this composition cannot finish; it runs for seconds before it gives up.
const std::vector<std::string> kLongPicture{"--picture", "--nx", "32768", "--ny", "2", "--dx", "1", "--dy", "1",
                                            "--xchol", "1", "--png", "p.png"};

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The soft and hard limits are equal, so the program cannot raise the soft one. Once the limit is
// passed, writes fail with "File too large".
ChildControl FileSizeLimitInChild(rlim_t bytes) {
    return {[bytes] {
                rlimit limit{bytes, bytes};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            },
            0, 0};
}

// Sends the signal 1500 ms into the long picture run, while its placement is still going on.
Arranged Interrupt(int signal) {
    Arranged a = Args(kLongPicture);
    a.control.signal = signal;
    a.control.signalAfterMs = 1500;
    return a;
}

const FaultCase kFaults[] = {
    {"FullDisk",
     [](const ScratchDirectory& dir) {
         // `--output` points into the tmpfs, so the data file is written on the full disk.
         Arranged a = Args(With(kSmallSweep, {"--output", "disk/Simulation Data.txt"}));
         auto disk = std::make_shared<TmpfsMount>(dir / "disk", "64k");
         a.dataFolder = "disk";
         a.keepAlive = disk;
         if (!disk->Mounted()) {
             a.skip = "cannot mount a tmpfs here (not root); the FileSizeLimit case stands in";
             return a;
         }
         // The earlier file is written before `FillUp`, so it exists while there is no room for
         // anything new.
         WriteFile(dir / "disk" / "Simulation Data.txt", kEarlierData);
         FillUp(dir / "disk");
         return a;
     },
     1, {"The data file \"disk/Simulation Data.txt\" cannot be written: No space left on device."}},
    {"FileSizeLimit",
     [](const ScratchDirectory&) {
         Arranged a = Args(kSmallSweep);
         a.control = FileSizeLimitInChild(1000);  // the run ignores SIGXFSZ and reports the failed write
         return a;
     },
     1, {"The data file \"Simulation Data.txt\" cannot be written: File too large."}},
    {"ReadOnlyFolder",
     [](const ScratchDirectory& dir) {
         Arranged a = Args(With(kSmallSweep, {"--output", "ro/Simulation Data.txt"}));
         a.dataFolder = "ro";
         // For a user other than root, mode 0555 on the folder forbids creating entries in it. The
         // earlier file is written before the mode is set.
         if (::geteuid() != 0) {
             fs::create_directory(dir / "ro");
             WriteFile(dir / "ro" / "Simulation Data.txt", kEarlierData);
             fs::permissions(dir / "ro", fs::perms(0555));
             return a;
         }
         // Permissions do not stop root; a read-only mount does.
         auto ro = std::make_shared<TmpfsMount>(dir / "ro", "1m");
         WriteFile(dir / "ro" / "Simulation Data.txt", kEarlierData);
         // Kept alive even when skipping, so the mount is still undone at the end.
         if (!ro->Mounted() || !ro->MakeReadOnly()) a.skip = "cannot mount a read-only tmpfs";
         a.keepAlive = ro;
         return a;
     },
     1, {"The data file \"ro/Simulation Data.txt\" cannot be created: "}},
    {"SymbolicLinkToTheFile",
     [](const ScratchDirectory& dir) {
         // The data file's name is a link into another folder; the write fails there.
         fs::create_directory(dir / "real");
         // Moves the earlier data file written by the test body into `real/` and puts a link in
         // its place. With `dataFolder` set to "real", the check reads the link's target.
         fs::rename(dir / "Simulation Data.txt", dir / "real" / "Simulation Data.txt");
         fs::create_symlink("real/Simulation Data.txt", dir / "Simulation Data.txt");
         Arranged a = Args(kSmallSweep);
         a.control = FileSizeLimitInChild(1000);
         a.dataFolder = "real";
         return a;
     },
     1, {"The data file \"Simulation Data.txt\" cannot be written: File too large."}},
    {"DeviceNode",
     [](const ScratchDirectory& dir) {
         Arranged a = Args(With(kSmallSweep, {"--output", "full"}));
         // The expected message requires writes to this character device to fail with "No space
         // left on device". Creating a device node requires privilege, so the case skips without
         // it.
         if (::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) a.skip = "mknod needs root";
         return a;
     },
     1, {"The data file \"full\" cannot be written: No space left on device."}},
    {"FifoWithoutReader",
     [](const ScratchDirectory& dir) {
         ::mkfifo((dir / "fifo").c_str(), 0666);
         // No reader opens the FIFO, so the run must report the missing reader instead of writing.
         return Args(With(kSmallSweep, {"--output", "fifo"}));
     },
     1, {"The data file \"fifo\" is a FIFO that no program reads from. Start the reader first"}},
    {"KeptCopiesOfAFifo",
     [](const ScratchDirectory& dir) {
         ::mkfifo((dir / "fifo").c_str(), 0666);
         // Exit code 2: the combination of a FIFO output and kept copies is refused before any
         // run.
         return Args(With(kSmallSweep, {"--output", "fifo", "--runs", "2", "--keep-runs"}));
     },
     2, {"--keep-runs copies every run's files, but --output \"fifo\" is not a regular file"}},
    {"Sigint", [](const ScratchDirectory&) { return Interrupt(SIGINT); }, 130,
     {"raftmere-sim: interrupted; files not yet complete were discarded."}},
    {"Sigterm", [](const ScratchDirectory&) { return Interrupt(SIGTERM); }, 143,
     {"raftmere-sim: interrupted; files not yet complete were discarded."}},
    {"Sigkill", [](const ScratchDirectory&) { return Interrupt(SIGKILL); }, 128 + SIGKILL, {}},
    {"ThreadCannotStart",
     [](const ScratchDirectory&) {
         Arranged a = Args(kSmallSweep);
         // Adjacent string literals join into one variable. The preloaded library makes every
         // thread start fail with EAGAIN.
         a.environment = {"LD_PRELOAD=" ASAN_PRELOAD FAILING_THREAD_START_PATH};
         return a;
     },
     1, {"raftmere-sim: The run stopped: cannot start a worker thread: Resource temporarily unavailable.\n"}},
    // Faults that come once the compositions are done, while the files besides the data file are
    // written: the data file must not have been put in place before them.
    {"DirectoryInTheWayOfAKeptCopy",
     [](const ScratchDirectory& dir) {
         // An empty directory, unlike the non-empty one in FailedRunTest. Even this must stay in
         // place.
         fs::create_directory(dir / "Simulation Data.run1.txt");
         return Args(With(kSmallSweep, {"--keep-runs"}));
     },
     1, {"The kept copy \"Simulation Data.run1.txt\" cannot be created: Is a directory."}},
    {"PngOnAFullDisk",
     [](const ScratchDirectory& dir) {
         Arranged a = Args({"--picture", "--nx", "100", "--ny", "100", "--png", "disk/p.png"});
         auto disk = std::make_shared<TmpfsMount>(dir / "disk", "64k");
         a.keepAlive = disk;
         if (!disk->Mounted()) {
             a.skip = "cannot mount a tmpfs here (not root); the PngPastTheFileSizeLimit case stands in";
             return a;
         }
         WriteFile(dir / "disk" / "p.png", kEarlierPng);
         FillUp(dir / "disk");
         return a;
     },
     1, {"The PNG file \"disk/p.png\" cannot be written: No space left on device."}},
    {"PngPastTheFileSizeLimit",
     [](const ScratchDirectory&) {
         Arranged a = Args({"--picture", "--nx", "100", "--ny", "100", "--png", "p.png"});
         a.control = FileSizeLimitInChild(1000);  // the data file's 189 bytes fit, the picture does not
         return a;
     },
     1, {"The PNG file \"p.png\" cannot be written: File too large."}},
    {"SigintWhileThePngIsWritten",
     [](const ScratchDirectory&) {
         Arranged a = Args({"--picture", "--nx", "100", "--ny", "100", "--png", "p.png"});
         // The preloaded library named by INTERRUPT_WHILE_PNG_WRITTEN_PATH brings the interrupt,
         // and the expected exit code is 128 + SIGINT (2) = 130.
         a.environment = {"LD_PRELOAD=" ASAN_PRELOAD INTERRUPT_WHILE_PNG_WRITTEN_PATH};
         return a;
     },
     130, {"raftmere-sim: interrupted; files not yet complete were discarded."}},
    {"DomainsFileInAMissingFolder",
     [](const ScratchDirectory&) { return Args(With(kSmallSweep, {"--domains", "missing/d.csv"})); },
     1, {"The domains file \"missing/d.csv\" cannot be created: No such file or directory."}},
    {"PngIsALinkToTheDataFile",
     [](const ScratchDirectory& dir) {
         // The PNG's name resolves to the data file itself, which is refused with exit code 2
         // before anything is written.
         fs::create_symlink("Simulation Data.txt", dir / "link.png");
         return Args({"--picture", "--nx", "100", "--ny", "100", "--png", "link.png"});
     },
     2, {"--png \"link.png\" names the same file as --output \"Simulation Data.txt\""}},
    {"PngIsTheNameOfAKeptCopy",
     [](const ScratchDirectory&) {
         // The PNG takes the name that `--keep-runs` gives to run 1's copy of the data file.
         return Args({"--picture", "--nx", "100", "--ny", "100", "--runs", "2", "--keep-runs", "--png",
                          "Simulation Data.run1.txt"});
     },
     2, {"--png \"Simulation Data.run1.txt\" names the same file as the copy of run 1 that --keep-runs keeps "
         "of --output \"Simulation Data.txt\""}},
    {"KeptCopyIsALinkToThePng",
     [](const ScratchDirectory& dir) {
         // The name of run 2's kept copy is a link to the PNG, so both outputs would be the same
         // file.
         fs::create_symlink("p.png", dir / "Simulation Data.run2.txt");
         return Args({"--picture", "--nx", "100", "--ny", "100", "--runs", "2", "--keep-runs", "--png", "p.png"});
     },
     2, {"the copy of run 2 that --keep-runs keeps of --output \"Simulation Data.txt\" (\"Simulation "
         "Data.run2.txt\") names the same file as --png \"p.png\""}},
};

class FileFaultTest : public testing::TestWithParam<FaultCase> {};

// Writes the earlier files, lets the case arrange its fault, and takes snapshots. After the run,
// both earlier files and both listings must be exactly as before.
TEST_P(FileFaultTest, EarlierFilesStayAndNothingIsLeftBehind) {
    const FaultCase& c = GetParam();
    ScratchDirectory dir;
    WriteFile(dir / "Simulation Data.txt", kEarlierData);
    WriteFile(dir / "p.png", kEarlierPng);
    const Arranged a = c.arrange(dir);
    if (a.skip) GTEST_SKIP() << *a.skip;
    const fs::path dataFile = dir / a.dataFolder / "Simulation Data.txt";
    // The snapshots are taken after `arrange`, so its links, FIFOs, devices, mounts and filler are
    // all part of the baseline.
    const std::vector<std::string> entriesBefore = EntriesWithKinds(dir.Path());
    const std::vector<std::string> dataFolderBefore = EntriesWithKinds(dir / a.dataFolder);

    const CliResult result = RunCli(dir.Path(), a.arguments, StandardOutput::Captured, a.environment, a.control);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    for (const std::string& part : c.messageParts) {
        EXPECT_NE(result.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << result.err;
    }
    EXPECT_EQ(result.out.find("Data was saved"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(dataFile), kEarlierData);
    EXPECT_EQ(ReadFile(dir / "p.png"), kEarlierPng);
    // Nothing left behind, nothing removed, and no link, device or FIFO replaced by a file.
    EXPECT_EQ(EntriesWithKinds(dir.Path()), entriesBefore);
    EXPECT_EQ(EntriesWithKinds(dir / a.dataFolder), dataFolderBefore);
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The outputs that are not faults: a FIFO with a reader gets the whole file, and a link stays a
// link while the file it names is replaced.
TEST(FileOutputTest, FifoWithAReaderGetsTheWholeDataFileAndStays) {
    ScratchDirectory dir;
    const fs::path fifo = dir / "fifo";
    // The reader is created before the run starts, so the program finds a reader on the FIFO.
    FifoReader reader(fifo);
    const CliResult result = RunCli(dir.Path(), With(kSmallSweep, {"--output", "fifo"}));
    const std::string data = reader.Available();  // the whole file fits in the pipe's buffer
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Data was saved in Simulation Data\n");
    // 54 lines, the same count the domains test indexes: three lines before 51 composition rows.
    EXPECT_EQ(SplitLines(data).size(), 54u);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The FIFO is the only entry, so no regular file was made beside it or in its place.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fifo"});
}

TEST(FileOutputTest, LinkStaysAndTheFileItNamesIsReplaced) {
    ScratchDirectory dir;
    fs::create_directory(dir / "real");
    WriteFile(dir / "real" / "data.txt", kEarlierData);
    fs::create_symlink("real/data.txt", dir / "Simulation Data.txt");
    const CliResult result = RunCli(dir.Path(), kSmallSweep);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(dir / "Simulation Data.txt"));
    EXPECT_EQ(SplitLines(ReadFile(dir / "real" / "data.txt")).size(), 54u);
    // The target is replaced and nothing else is left in `real/`, such as a temporary file.
    EXPECT_EQ(DirectoryEntries(dir / "real"), std::vector<std::string>{"data.txt"});
}

}  // namespace
