// What a scan asks of the operating system, each behind one header with a source per system:
// the same cases run on Linux and, in the Windows build, under Wine.
#include "scan/DirectoryClaim.h"
#include "scan/JournalFile.h"
#include "scan/ProcessFacts.h"
#include "scan/RegularFile.h"
#include "scan/RegularFileText.h"
#include "scan/StoreFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using namespace scan;
namespace fs = std::filesystem;

// A claim taken on another thread, as another process would (a Windows mutex is its owner
// thread's again and again).
std::string ClaimElsewhere(const fs::path& directory) {
    // Stays empty when the claim is granted; the claim is dropped again as its block ends.
    std::string refused;
    // Joining before returning makes the thread's write to refused visible here.
    std::thread([&] {
        try {
            const DirectoryClaim claim(directory);
        } catch (const std::runtime_error& error) {
            refused = error.what();
        }
    }).join();
    return refused;
}

TEST(ScanSystemFilesTest, ADirectoryIsClaimedByOneAtATimeWhateverItIsCalled) {
    ScratchDirectory dir;
    {
        // The path does not exist yet; the claim must create both levels.
        const DirectoryClaim claim(dir / "out" / "deeper");
        EXPECT_TRUE(fs::is_directory(dir / "out" / "deeper")) << "a claim makes the directory and its parents";
        // The same directory spelled three ways, with "." and "..": each must be refused, so the
        // claim follows the directory and not its spelling.
        for (const fs::path& name : {dir / "out" / "deeper", dir / "out" / "." / "deeper", dir / "out" / ".." / "out" / "deeper"}) {
            SCOPED_TRACE(name.string());
            EXPECT_NE(ClaimElsewhere(name).find("is in use by another scan or merge"), std::string::npos);
        }
        EXPECT_EQ(ClaimElsewhere(dir / "out"), "") << "the parent is another directory";
    }
    // The claim's destructor has run by now, so the directory is free.
    EXPECT_EQ(ClaimElsewhere(dir / "out" / "deeper"), "") << "the claim goes with its holder";
}

TEST(ScanSystemFilesTest, OnlyARegularFileIsReadAsAGrid) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 10\n");
    // A file shorter than the limit comes back whole.
    EXPECT_EQ(ReadRegularFileText(dir / "grid.toml", 100), "nx = 10\n");
    WriteFile(dir / "long.toml", std::string(300'000, '#'));
    // With a limit of 1000 the result must be longer than 1000, to show the file is larger, yet
    // must stop well short of all 300,000 bytes.
    const std::string longText = ReadRegularFileText(dir / "long.toml", 1000);
    EXPECT_GT(longText.size(), 1000u) << "a longer file shows as longer";
    EXPECT_LT(longText.size(), 300'000u) << "and is read no further";
#ifdef _WIN32
    const fs::path device = "NUL";
#else
    const fs::path device = "/dev/zero";
#endif
    // A device that never ends must be refused by its kind before any reading.
    EXPECT_THROW(ReadRegularFileText(device, 100), NotRegularFileError);
    EXPECT_THROW(ReadRegularFileText(dir.Path(), 100), NotRegularFileError);
    // A missing file must raise SystemFileError carrying the system's reason, but not the
    // NotRegularFileError subtype caught in the first clause.
    try {
        ReadRegularFileText(dir / "missing.toml", 100);
        ADD_FAILURE() << "a missing file was read";
    } catch (const NotRegularFileError&) {
        ADD_FAILURE() << "a missing file is no other kind of file";
    } catch (const SystemFileError& error) {
        EXPECT_FALSE(error.Reason().empty()) << "the system's reason";
    }
}

// What stands where a scan folder's file is expected, and what each way of opening it makes of
// that: refused, named, never waited on or followed, and nothing written through it.
struct OpeningCase {
    // Case label, shown through SCOPED_TRACE.
    std::string what;
    std::function<fs::path(const ScratchDirectory&)> make;  // the path to open
    FileOpening opening;
    std::string refusedAs;  // the kind named, "too large", or empty when it opens
};

// Defaults refuse links and set no size limit (UINT64_MAX), so most cases name only access and
// creation.
FileOpening Opening(FileOpening::Access access, FileOpening::Creation creation,
                    FileOpening::Links links = FileOpening::Links::Refuse, std::uint64_t largest = UINT64_MAX) {
    FileOpening opening;
    opening.access = access;
    opening.creation = creation;
    opening.links = links;
    opening.largest = largest;
    return opening;
}

constexpr auto kRead = FileOpening::Access::Read;
constexpr auto kReadWrite = FileOpening::Access::ReadWrite;
constexpr auto kExisting = FileOpening::Creation::Existing;
constexpr auto kIfMissing = FileOpening::Creation::IfMissing;
constexpr auto kNew = FileOpening::Creation::New;

// A file outside the folder; after each case its text must still read "precious", showing nothing
// was written through a link to it.
fs::path Victim(const ScratchDirectory& dir) {
    WriteFile(dir / "victim.txt", "precious\n");
    return dir / "victim.txt";
}

// create_directories does nothing when the folder already exists, so the makers below may call
// this more than once.
fs::path Folder(const ScratchDirectory& dir) {
    fs::create_directories(dir / "folder");
    return dir / "folder";
}

std::vector<OpeningCase> OpeningCases() {
    const auto regular = [](const ScratchDirectory& dir) {
        WriteFile(Folder(dir) / "file", "text\n");
        return Folder(dir) / "file";
    };
    const auto directory = [](const ScratchDirectory& dir) {
        fs::create_directory(Folder(dir) / "file");
        return Folder(dir) / "file";
    };
    const auto hardLink = [](const ScratchDirectory& dir) {
        // The opened name then shares its file with victim.txt, so that file has two names.
        fs::create_hard_link(Victim(dir), Folder(dir) / "file");
        return Folder(dir) / "file";
    };
    const auto sparse = [](const ScratchDirectory& dir) {
        WriteFile(Folder(dir) / "file", "");
        // Sets the length to 64 << 30 bytes without writing them, far past the 1 << 20 limit of
        // its case.
        fs::resize_file(Folder(dir) / "file", std::uint64_t{64} << 30);
        return Folder(dir) / "file";
    };
    std::vector<OpeningCase> cases = {
        {"a regular file, read", regular, Opening(kRead, kExisting), ""},
        {"a regular file, written", regular, Opening(kReadWrite, kIfMissing), ""},
        {"a regular file where a new one is made", regular, Opening(kReadWrite, kNew), "exists"},
        {"a directory, read", directory, Opening(kRead, kExisting), "a directory"},
        {"a directory, written", directory, Opening(kReadWrite, kIfMissing), "a directory"},
        {"a hard link, read", hardLink, Opening(kRead, kExisting), ""},
        {"a hard link, written", hardLink, Opening(kReadWrite, kIfMissing), "a hard link to a file that has other names"},
        {"a huge sparse file read whole", sparse, Opening(kRead, kExisting, FileOpening::Links::Refuse, 1 << 20), "too large"},
#ifdef _WIN32
        {"the device NUL, read", [](const ScratchDirectory&) { return fs::path("NUL"); },
         Opening(kRead, kExisting, FileOpening::Links::Follow), "a device"},
        {"the device NUL, written", [](const ScratchDirectory&) { return fs::path("NUL"); },
         Opening(kReadWrite, kIfMissing, FileOpening::Links::Follow), "a device"},
#else
        {"a FIFO without a writer, read", [](const ScratchDirectory& dir) {
             ::mkfifo((Folder(dir) / "file").c_str(), 0600);
             // Opening a FIFO waits for the other end by default; the case expects an immediate
             // refusal instead.
             return Folder(dir) / "file";
         }, Opening(kRead, kExisting), "a FIFO"},
        {"a FIFO without a reader, written", [](const ScratchDirectory& dir) {
             ::mkfifo((Folder(dir) / "file").c_str(), 0600);
             return Folder(dir) / "file";
         }, Opening(kReadWrite, kIfMissing), "a FIFO"},
        {"/dev/zero, read", [](const ScratchDirectory&) { return fs::path("/dev/zero"); },
         Opening(kRead, kExisting, FileOpening::Links::Follow), "a character device"},
        {"a link to /dev/zero, read", [](const ScratchDirectory& dir) {
             // With links refused, the link itself must be named, not the device it points to.
             fs::create_symlink("/dev/zero", Folder(dir) / "file");
             return Folder(dir) / "file";
         }, Opening(kRead, kExisting), "a symbolic link"},
        {"a link to a file outside, written", [](const ScratchDirectory& dir) {
             fs::create_symlink(Victim(dir), Folder(dir) / "file");
             return Folder(dir) / "file";
         }, Opening(kReadWrite, kIfMissing), "a symbolic link"},
        {"a link to a file inside, read", [](const ScratchDirectory& dir) {
             WriteFile(Folder(dir) / "other", "text\n");
             // A relative link to a file beside it is refused too: the rule depends on the kind of
             // entry, not on where the link points.
             fs::create_symlink("other", Folder(dir) / "file");
             return Folder(dir) / "file";
         }, Opening(kRead, kExisting), "a symbolic link"},
        {"a dangling link, made", [](const ScratchDirectory& dir) {
             fs::create_symlink(dir / "made-outside", Folder(dir) / "file");
             return Folder(dir) / "file";
         }, Opening(kReadWrite, kIfMissing), "a symbolic link"},
        {"a link the user named, followed", [](const ScratchDirectory& dir) {
             // With Follow the user's link opens the victim for reading; the victim is then
             // checked unchanged.
             fs::create_symlink(Victim(dir), Folder(dir) / "file");
             return Folder(dir) / "file";
         }, Opening(kRead, kExisting, FileOpening::Links::Follow), ""},
#endif
    };
    return cases;
}

TEST(ScanSystemFilesTest, OnlyARegularFileIsOpenedAndAnythingElseIsNamedWithoutWaitingOrWriting) {
    for (const OpeningCase& c : OpeningCases()) {
        SCOPED_TRACE(c.what);
        // A fresh directory per case keeps each case's objects apart.
        ScratchDirectory dir;
        const fs::path path = c.make(dir);
        // Snapshot taken after the case is built, so any later change comes from the opening.
        const std::vector<std::string> before = DirectoryEntries(dir.Path());
        try {
            RegularFile file(path, c.opening);
            EXPECT_EQ(c.refusedAs, "") << "opened";
            char byte = 0;
            // Only a successful read open gets a byte; both regular file and victim hold text, so
            // 1 byte must come back.
            if (c.refusedAs.empty() && c.opening.access == kRead) {
                EXPECT_EQ(file.Read(&byte, 1), 1u);
            }
        } catch (const NotRegularFileError& error) {
            EXPECT_EQ(error.Kind(), c.refusedAs);
            // The message is built from the kind: "it is " + kind + ", not a regular file".
            EXPECT_EQ(std::string(error.what()), "it is " + c.refusedAs + ", not a regular file");
        } catch (const FileTooLargeError& error) {
            EXPECT_EQ(c.refusedAs, "too large");
            // The error reports the file's own length and the case's limit.
            EXPECT_EQ(error.Size(), std::uint64_t{64} << 30);
            EXPECT_EQ(error.Largest(), 1u << 20);
        } catch (const SystemFileError& error) {
            // The only other failure expected is New over an existing file.
            EXPECT_EQ(c.refusedAs, "exists") << error.what();
        }
        // No temporary or sibling file may be left by opening or refusing.
        EXPECT_EQ(DirectoryEntries(dir.Path()), before) << "nothing made beside it";
        // Only cases that made the victim have it to check.
        if (fs::exists(dir / "victim.txt")) {
            EXPECT_EQ(ReadFile(dir / "victim.txt"), "precious\n");
        }
        EXPECT_FALSE(fs::exists(dir / "made-outside"));
    }
}

TEST(ScanSystemFilesTest, StoreWritesFromManyThreadsLandAtTheirOffsets) {
    ScratchDirectory dir;
    const fs::path path = dir / "store.bin";
    constexpr int kThreads = 4;
    constexpr std::uint64_t kSlot = 100'000;
    {
        const StoreFile store(path, StoreFile::Mode::Create);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&, t] {
                // Slots written back to front in small pieces, so that the threads interleave.
                const std::string piece(1000, static_cast<char>('a' + t));
                // at runs from 100,000 down by 1000 to exactly 0; it is unsigned, so this stops
                // cleanly only because kSlot is a multiple of the piece size.
                for (std::uint64_t at = kSlot; at > 0; at -= piece.size()) {
                    // Thread t fills bytes t * kSlot to (t + 1) * kSlot - 1, ending each piece at
                    // its current position.
                    store.WriteAt(piece.data(), piece.size(), static_cast<std::uint64_t>(t) * kSlot + at - piece.size());
                }
            });
        }
        for (std::thread& writer : writers) writer.join();
        store.Sync();
        // 4 * 100,000 = 400,000 bytes, with no gaps or overlap between slots.
        EXPECT_EQ(store.Size(), kThreads * kSlot);
        char tail[10];
        // Asked for 10 bytes 4 before the end, the read returns only the 4 that exist.
        EXPECT_EQ(store.ReadAt(tail, sizeof tail, kThreads * kSlot - 4), 4u) << "short at the end";
        EXPECT_EQ(store.ReadAt(tail, sizeof tail, kThreads * kSlot + 50), 0u);
    }
    // Read back after the store is closed, through ordinary file reading.
    const std::string bytes = ReadFile(path);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(t) * kSlot, kSlot), std::string(kSlot, static_cast<char>('a' + t)));
    }
    // Create must refuse an existing store, leaving its contents alone.
    EXPECT_THROW(StoreFile(path, StoreFile::Mode::Create), StoreFileError) << "a store there is never made anew";
    EXPECT_THROW(StoreFile(dir / "missing.bin", StoreFile::Mode::Read), StoreFileError);
    // Update creates a missing store, empty.
    const StoreFile updated(dir / "new.bin", StoreFile::Mode::Update);
    EXPECT_EQ(updated.Size(), 0u);
}

TEST(ScanSystemFilesTest, AJournalWrittenAnewReplacesTheOldOneAndIsWrittenOnAfterwards) {
    ScratchDirectory dir;
    WriteFile(dir / "journal", "old\n");
    // CreateNew over an existing journal throws and leaves the old text.
    EXPECT_THROW(JournalFile(dir / "journal", JournalFile::Mode::CreateNew), JournalFileError);
    EXPECT_EQ(ReadFile(dir / "journal"), "old\n") << "a journal there is never made anew";
    {
        // Replace writes under a separate ".new" name first.
        JournalFile fresh(dir / "journal.new", JournalFile::Mode::Replace);
        fresh.Append("header\n");
        fresh.Sync();
        EXPECT_EQ(ReadFile(dir / "journal"), "old\n") << "the old one stays until the new one is whole";
        // The move puts the new journal in place of the old; appends then continue in the moved
        // file.
        fresh.MoveTo(dir / "journal");
        fresh.Append("record\n");
        fresh.Sync();
    }
    EXPECT_EQ(ReadFile(dir / "journal"), "header\nrecord\n");
    // journal.new is gone after the move: only one entry remains.
    EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"journal"});
}

// A journal written anew after a crash finds whatever stands under its ".new" name: a link, a
// FIFO, a directory are refused and left as they were, and nothing is written through them.
TEST(ScanSystemFilesTest, AJournalIsWrittenAnewOnlyInPlaceOfARegularFile) {
    struct Case {
        std::string what;
        std::function<void(const fs::path& at, const fs::path& victim)> make;
    };
    const std::vector<Case> cases = {
        {"a directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
        {"a hard link", [](const fs::path& at, const fs::path& victim) { fs::create_hard_link(victim, at); }},
#ifndef _WIN32
        {"a link to a file outside", [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
        {"a dangling link", [](const fs::path& at, const fs::path& victim) {
             fs::create_symlink(victim.parent_path() / "made-outside", at);
         }},
        {"a FIFO", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); }},
        {"a link to /dev/null", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        fs::create_directory(dir / "scan");
        WriteFile(dir / "victim.txt", "precious\n");
        WriteFile(dir / "scan/journal", "old\n");
        // Plants the object where Replace will write, next to an intact old journal.
        c.make(dir / "scan/journal.new", dir / "victim.txt");
        // Both the outer and inner listings must match after the attempt.
        const std::vector<std::string> outside = dir.Entries(), inside = DirectoryEntries(dir / "scan");
        try {
            JournalFile fresh(dir / "scan/journal.new", JournalFile::Mode::Replace);
            fresh.Append("header\n");
            fresh.MoveTo(dir / "scan/journal");
            ADD_FAILURE() << "written";
        } catch (const JournalFileError& error) {
            // The failure names the step, "written anew", and gives a reason that names the
            // planted kind.
            EXPECT_EQ(error.Failed(), "written anew");
            EXPECT_NE(error.Reason().find(", not a regular file"), std::string::npos) << error.Reason();
        }
        // Victim, old journal and both listings unchanged: nothing written through, created or
        // removed.
        EXPECT_EQ(ReadFile(dir / "victim.txt"), "precious\n");
        EXPECT_EQ(ReadFile(dir / "scan/journal"), "old\n");
        EXPECT_EQ(dir.Entries(), outside);
        EXPECT_EQ(DirectoryEntries(dir / "scan"), inside);
    }
}

TEST(ScanSystemFilesTest, ProcessorTimeCountsWhatThisProcessComputed) {
    const double before = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    // volatile keeps the compiler from dropping the loop, so it really uses processor time.
    volatile double sink = 0;
    // Computes until this process has used 0.05 s of processor time, checking after each batch of
    // 100,000 steps.
    while (ProcessorSeconds() - before < 0.05) {
        for (int i = 0; i < 100000; ++i) sink = sink + i * 1e-9;
        // Stops the test if a minute of wall time passes without the processor time reaching 0.05
        // s.
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1)) << "processor time does not grow";
    }
    EXPECT_GE(ProcessorSeconds(), before + 0.05);
}

}  // namespace
