/*
 * Checks ReplacingFile, which writes a file's new bytes aside and puts them at the target only on
 * Commit. Each parameterized case runs twice, once with unnamed temporaries and once with named
 * ones, switched through the static ForceNamedTemporaries. The tests check that the target is
 * unchanged before Commit and that permissions and, as root, the owner carry over. They also check
 * that the writer's lock on the new file lasts until the writer is destroyed, and that failures
 * give messages that name the file and the system error. Further tests cover links followed to
 * their target, targets refused by kind or by another writer's lock, grouped commits, cleanup on
 * an exit by signal, and FIFOs and devices written in place.
 */
#include "core/ReplacingFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The content that proves a target was left untouched.
const std::string kEarlier = "the earlier file\n";

// Runs `action` and returns the what() text of a ReplacingFileError, or "(no error)" if none is
// thrown. Any other exception escapes and fails the test. This lets failures in construction,
// Write and Commit all be compared as text.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ReplacingFileError& error) {
        return error.what();
    }
    return "(no error)";
}

// True when another opener can take the exclusive lock on the file now.
bool CanLock(const fs::path& path) {
    // A missing or unopenable file also gives false, so a true result shows that the file exists
    // and that nobody holds its lock.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    // Non-blocking, so a held lock returns false at once instead of waiting. Closing the
    // descriptor drops any lock just taken.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

// Every case runs with unnamed temporaries (O_TMPFILE) and with the named ones of file systems
// that lack them.
class ReplacingFileTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { ReplacingFile::ForceNamedTemporaries(GetParam()); }
    void TearDown() override { ReplacingFile::ForceNamedTemporaries(false); }
    // A fresh directory for every test, so the listings of its entries start empty.
    ScratchDirectory m_Dir;
};

TEST_P(ReplacingFileTest, TargetChangesOnlyOnCommit) {
    const fs::path target = m_Dir / "data.txt";
    WriteFile(target, kEarlier);
    ::chmod(target.c_str(), 0640);
    // Changing a file's owner to another user needs privilege, so the owner half of this test runs
    // only as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);  // someone else's file
    }
    {
        ReplacingFile file(target.string());
        file.Write("new ");
        file.Write("content\n");
        // Two writes have gone out, but the target still reads the earlier content.
        EXPECT_EQ(ReadFile(target), kEarlier);
        file.Commit();
        EXPECT_EQ(ReadFile(target), "new content\n");
        // After Commit the directory holds only the target: no temporary is left beside it,
        // whether named or unnamed.
        EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"data.txt"});
        // Right after Commit the writer still holds its new file's lock. Once the writer is
        // destroyed, the lock can be taken again.
        EXPECT_FALSE(CanLock(target)) << "the new file is held until the writer goes";
    }
    EXPECT_TRUE(CanLock(target));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640)) << "the earlier file's permissions carry over";
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    if (root) {
        EXPECT_EQ(status.st_uid, 65534u) << "and, where allowed, its owner";
    }
}

TEST_P(ReplacingFileTest, NewFileAppearsWholeOnCommit) {
    const fs::path target = m_Dir / "new.png";
    ReplacingFile file(target.string());
    file.Write(std::string(100000, 'p'));
    // Even 100000 written bytes leave no file at the target before Commit.
    EXPECT_FALSE(fs::exists(target));
    file.Commit();
    EXPECT_EQ(ReadFile(target), std::string(100000, 'p'));
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"new.png"});
}

TEST_P(ReplacingFileTest, DestructionBeforeCommitLeavesTheEarlierFileAndNothingElse) {
    const fs::path target = m_Dir / "data.txt";
    WriteFile(target, kEarlier);
    {
        ReplacingFile file(target.string());
        file.Write("half a line");
        // A named temporary adds one entry beside the target. An unnamed one has no name, so only
        // the target is listed.
        EXPECT_EQ(m_Dir.Entries().size(), GetParam() ? 2u : 1u) << "a named temporary only where asked for";
    }
    EXPECT_EQ(ReadFile(target), kEarlier);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"data.txt"});
}

TEST_P(ReplacingFileTest, FailedWriteIsReportedAndCostsNothing) {
    const fs::path target = m_Dir / "data.txt";
    WriteFile(target, kEarlier);
    std::string message;
    {
        ReplacingFile file(target.string(), "data file");
        // With this limit in place, the 2000-byte write fails. The expected message ends with the
        // system's text for that error.
        const FileSizeLimit full(1000);
        message = MessageOf([&] { file.Write(std::string(2000, 'x')); });
    }
    // The message format is: The <what> "<path>" cannot be written: <system error>.
    EXPECT_EQ(message, "The data file \"" + target.string() + "\" cannot be written: File too large.");
    EXPECT_EQ(ReadFile(target), kEarlier);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"data.txt"});
}

TEST_P(ReplacingFileTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
    fs::create_directory(m_Dir / "real");
    WriteFile(m_Dir / "real" / "data.txt", kEarlier);
    // A relative link is resolved from the link's own folder. The dangling one points at a file
    // that the commit creates.
    fs::create_symlink("real/data.txt", m_Dir / "link.txt");
    fs::create_symlink("real/created.txt", m_Dir / "dangling.txt");
    for (const char* name : {"link.txt", "dangling.txt"}) {
        ReplacingFile file((m_Dir / name).string());
        file.Write(name);
        file.Commit();
    }
    EXPECT_TRUE(fs::is_symlink(m_Dir / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(m_Dir / "dangling.txt"));
    EXPECT_EQ(ReadFile(m_Dir / "real" / "data.txt"), "link.txt");
    EXPECT_EQ(ReadFile(m_Dir / "real" / "created.txt"), "dangling.txt");
    EXPECT_EQ(m_Dir.Entries(), (std::vector<std::string>{"dangling.txt", "link.txt", "real"}));
    // ResolveTarget gives the path that the link leads to, which is where the new bytes were put.
    EXPECT_EQ(ReplacingFile::ResolveTarget((m_Dir / "link.txt").string()), (m_Dir / "real/data.txt").string());
}

// A file of a folder the program keeps is replaced only where a regular file (or nothing) is;
// through a link, into a FIFO or a device nothing is ever written.
TEST_P(ReplacingFileTest, OnlyARegularFileIsReplacedWhereNothingElseMayBe) {
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> make;
        // Empty means the target must be replaced. Otherwise it names the kind of entry that the
        // refusal message gives.
        std::string named;  // empty: replaced
    };
    const std::vector<Case> cases = {
        {"a regular file", [](const fs::path& at) { WriteFile(at, kEarlier); }, ""},
        {"nothing", [](const fs::path&) {}, ""},
        {"a link to a file outside", [&](const fs::path& at) { fs::create_symlink(m_Dir / "outside.txt", at); },
         "a symbolic link"},
        {"a dangling link", [&](const fs::path& at) { fs::create_symlink(m_Dir / "made.txt", at); }, "a symbolic link"},
        {"a link to /dev/null", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "a symbolic link"},
        {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }, "a FIFO"},
        {"a directory", [](const fs::path& at) { fs::create_directory(at); }, "a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is made fresh for each case and removed at the end of the pass, so no case
        // sees another's entries.
        fs::create_directory(m_Dir / "folder");
        WriteFile(m_Dir / "outside.txt", kEarlier);
        const fs::path target = m_Dir / "folder" / "runs.csv";
        c.make(target);
        // The listing is taken after `make`, so the check below catches anything created at the
        // top level, such as a link's target.
        const std::vector<std::string> before = m_Dir.Entries();
        const std::string message = MessageOf([&] {
            // RegularOnly accepts only a regular file or no entry at all. Anything else must be
            // refused before any bytes are written.
            ReplacingFile file(target.string(), "scan result", ReplacingFile::Target::RegularOnly);
            file.Write("new\n");
            file.Commit();
        });
        if (c.named.empty()) {
            EXPECT_EQ(message, "(no error)");
            EXPECT_EQ(ReadFile(target), "new\n");
        } else {
            EXPECT_EQ(message, "The scan result \"" + target.string() + "\" cannot be created: it is " + c.named +
                                   ", not a regular file.");
        }
        // The file a link points to stays unchanged, so the link was not written through.
        EXPECT_EQ(ReadFile(m_Dir / "outside.txt"), kEarlier);
        EXPECT_EQ(m_Dir.Entries(), before) << "nothing made outside the folder";
        // Whatever stood at runs.csv is still the only entry, and no temporary is left in the
        // folder after a refusal.
        EXPECT_EQ(DirectoryEntries(m_Dir / "folder"), std::vector<std::string>{"runs.csv"});
        fs::remove_all(m_Dir / "folder");
    }
}

TEST_P(ReplacingFileTest, FileHeldByAnotherWriterIsRefusedUntouched) {
    const fs::path target = m_Dir / "data.txt";
    WriteFile(target, kEarlier);
    // Another descriptor holds the exclusive lock, so constructing the writer alone must already
    // fail. The lock is released only after the message is taken.
    const int holder = ::open(target.c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string message = MessageOf([&] { ReplacingFile file(target.string(), "data file"); });
    ::close(holder);
    EXPECT_NE(message.find("another program holds it open"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(target), kEarlier);
    EXPECT_EQ(m_Dir.Entries(), std::vector<std::string>{"data.txt"});
}

TEST_P(ReplacingFileTest, FilesCommittedTogetherAllChangeOrNoneDoes) {
    fs::create_directory(m_Dir / "pictures");
    const fs::path data = m_Dir / "data.txt";
    const fs::path picture = m_Dir / "pictures" / "p.png";
    WriteFile(data, kEarlier);
    {
        ReplacingFile first(data.string());
        ReplacingFile second(picture.string(), "PNG file");
        first.Write("new data\n");
        second.Write("new picture");
        // WrittenBytes reads back what the writer has, before the commit puts it in place.
        EXPECT_EQ(second.WrittenBytes(), "new picture") << "read back before it is in place";
        ReplacingFile::CommitTogether({&first, &second});
        EXPECT_EQ(ReadFile(data), "new data\n");
        EXPECT_EQ(ReadFile(picture), "new picture");
    }
    EXPECT_EQ(m_Dir.Entries(), (std::vector<std::string>{"data.txt", "pictures"}));
    EXPECT_EQ(DirectoryEntries(m_Dir / "pictures"), std::vector<std::string>{"p.png"});

    // The second file's folder goes before the commit (only an unnamed file leaves it empty):
    // it cannot be put there, and the first stays as it was too.
    if (GetParam()) return;
    // The folder is removed after the second writer opens. That works only if the writer left the
    // folder empty, which is why this part runs only with unnamed temporaries.
    fs::create_directory(m_Dir / "gone");
    ReplacingFile first(data.string());
    ReplacingFile second((m_Dir / "gone" / "p.png").string(), "PNG file");
    first.Write("newer data\n");
    second.Write("lost");
    fs::remove(m_Dir / "gone");
    const std::string message = MessageOf([&] { ReplacingFile::CommitTogether({&first, &second}); });
    EXPECT_NE(message.find("The PNG file"), std::string::npos) << message;
    // The first file keeps its earlier new content, so the failure of the second file kept the
    // first from changing.
    EXPECT_EQ(ReadFile(data), "new data\n");
    EXPECT_EQ(m_Dir.Entries(), (std::vector<std::string>{"data.txt", "pictures"}));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacingFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Named" : "Unnamed"; });

TEST(ReplacingFileExitTest, NamedTemporariesGoWhenTheProcessEndsOnASignal) {
    ScratchDirectory dir;
    const fs::path target = dir / "data.txt";
    WriteFile(target, kEarlier);
    // The block runs in a separate process. That process exits with 0 only if the named temporary
    // was there and DiscardAllForExit removed it. The parent then checks that the target kept its
    // earlier content.
    EXPECT_EXIT(
        {
            ReplacingFile::ForceNamedTemporaries(true);
            ReplacingFile file(target.string());
            file.Write("unfinished");
            const bool temporaryThere = dir.Entries().size() == 2;
            ReplacingFile::DiscardAllForExit();  // as the signal watcher does before _exit
            ::_exit(temporaryThere && dir.Entries().size() == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(target), kEarlier);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
}

struct RefusedTarget {
    const char* name;
    // Builds the refused target in the given directory and returns its path.
    std::function<std::string(const ScratchDirectory&)> make;  // returns the target
    const char* reason;
};

// For each target, construction must fail with the file and the reason in the message and must
// create nothing. CheckWritable must refuse every case except the FIFO without a reader.
TEST(ReplacingFileRefusalTest, TargetsThatCannotBeWrittenNameTheReason) {
    const RefusedTarget cases[] = {
        {"directory", [](const ScratchDirectory& d) { fs::create_directory(d / "dir"); return d.File("dir"); },
         "cannot be created: Is a directory."},
        {"missing directory", [](const ScratchDirectory& d) { return d.File("missing/data.txt"); },
         "cannot be created: No such file or directory."},
        {"loop of links",
         [](const ScratchDirectory& d) {
             // The two links point at each other, so resolving "a" never ends and fails with too
             // many levels of links.
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return d.File("a");
         },
         "cannot be created: Too many levels of symbolic links."},
        {"FIFO without a reader",
         [](const ScratchDirectory& d) {
             ::mkfifo(d.File("fifo").c_str(), 0666);
             return d.File("fifo");
         },
         "is a FIFO that no program reads from. Start the reader first"},
    };
    for (const RefusedTarget& c : cases) {
        ScratchDirectory dir;
        const std::string target = c.make(dir);
        const auto before = dir.Entries();
        const std::string message = MessageOf([&] { ReplacingFile file(target, "data file"); });
        EXPECT_NE(message.find("The data file \"" + target + "\" "), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(dir.Entries(), before) << c.name;
        // Compares whether CheckWritable succeeded with whether this is the FIFO case. The two
        // must agree: only the FIFO passes the up-front check.
        EXPECT_EQ(MessageOf([&] { ReplacingFile::CheckWritable(target, "data file"); }) == "(no error)",
                  std::string(c.name) == "FIFO without a reader")
            << c.name << ": only the FIFO is left to the run to find out, since opening it would be seen";
    }
}

TEST(ReplacingFileInPlaceTest, FifoWithAReaderGetsTheBytesAndStays) {
    ScratchDirectory dir;
    const std::string fifo = dir.File("fifo");
    FifoReader reader(fifo);
    // Held in an optional so the writer can be destroyed before waiting on the reader. Closing the
    // writer's end is what gives the reader its end of file.
    std::optional<ReplacingFile> file(std::in_place, fifo);
    EXPECT_TRUE(file->WritesInPlace());
    // The writer is open already, so the reader waits for its data, then for its end.
    std::future<std::string> received = std::async(std::launch::async, [&reader] { return reader.ReadToEnd(); });
    file->Write(std::string(200000, 'f'));  // more than a pipe holds
    file->Commit();
    // Destroying the writer closes the FIFO's write end, which lets ReadToEnd return.
    file.reset();
    EXPECT_EQ(received.get(), std::string(200000, 'f'));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(ReplacingFileInPlaceTest, DeviceNodeIsWrittenInPlaceAndNeverRemoved) {
    ScratchDirectory dir;
    const std::string null = dir.File("null");
    const std::string full = dir.File("full");
    // If either device node cannot be made, as without privilege, the test is skipped.
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here (not root)";
    }
    {
        ReplacingFile file(null);
        file.Write("discarded by the device");
        file.Commit();
    }
    std::string message;
    {
        ReplacingFile file(full, "data file");
        // Writing to the full device fails at Write, with the system's no-space error.
        message = MessageOf([&] { file.Write("no room"); });
    }
    EXPECT_EQ(message, "The data file \"" + full + "\" cannot be written: No space left on device.");
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_character_file(full));
    // Both device nodes remain where they were, and no temporary was left beside them.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"full", "null"}));
}

}  // namespace
