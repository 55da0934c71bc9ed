// The replacing write on Windows: a named file beside the target, MoveFileExW, LockFileEx, and
// the refusals that Windows files need (read-only, held open without sharing, folders, devices).
#include "core/ReplacingFile.h"
#include "core/Utf8Path.h"
#include "core/WindowsApi.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <optional>
#include <stdexcept>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Each test checks that these contents survive whenever a write is refused or abandoned.
const std::string kEarlier = "the earlier file\n";

// Only ReplacingFileError is caught; any other exception leaves the test. Returning the text lets
// two refusals be compared as strings.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ReplacingFileError& error) {
        return error.what();
    }
    return "(no error)";
}

std::string Utf8(const fs::path& path) { return Utf8FromPath(path); }

// The current folder for a test's lifetime: device names are looked up from there.
class CurrentFolder {
public:
    // Device names are looked up relative to the current folder, so a file made by mistake under
    // such a name would appear in the scratch directory; the destructor restores the previous
    // folder.
    explicit CurrentFolder(const fs::path& folder) : m_Previous(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(m_Previous); }

private:
    fs::path m_Previous;
};

TEST(ReplacingFileWindowsTest, TheTargetChangesOnlyOnCommitAndStaysHeldWhileTheWriterLives) {
    ScratchDirectory dir;
    const fs::path target = dir / "data.txt";
    WriteFile(target, kEarlier);
    {
        ReplacingFile file(Utf8(target), "data file");
        file.Write("new ");
        file.Write("content\n");
        // Before Commit, the target still holds the earlier contents.
        EXPECT_EQ(ReadFile(target), kEarlier);
        EXPECT_EQ(dir.Entries().size(), 2u) << "the new file is written beside the target";
        file.Commit();
        EXPECT_EQ(ReadFile(target), "new content\n") << "readers may read the file while it is held";
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
        // While the first writer lives, it keeps the target locked, so a second writer on the same
        // path is refused.
        const std::string second = MessageOf([&] { ReplacingFile again(Utf8(target), "data file"); });
        EXPECT_NE(second.find("another program holds it open"), std::string::npos) << second;
    }
    // Once the first writer has gone out of scope, the lock is released and a new write succeeds.
    ReplacingFile::WriteWhole(Utf8(target), "free again\n");
    EXPECT_EQ(ReadFile(target), "free again\n");
}

// The writer is destroyed without Commit, so its 100000-byte file must be removed and the target
// left as it was.
TEST(ReplacingFileWindowsTest, AWriterGoneBeforeCommitLeavesTheEarlierFileAndNothingElse) {
    ScratchDirectory dir;
    const fs::path target = dir / "data.txt";
    WriteFile(target, kEarlier);
    {
        ReplacingFile file(Utf8(target));
        file.Write(std::string(100000, 'x'));
    }
    EXPECT_EQ(ReadFile(target), kEarlier);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
}

// A handle of this process on the target, as another program would hold it.
struct Holder {
    DWORD access;
    DWORD share;
};

struct RefusedTarget {
    const char* name;
    // Each case builds its own target inside a fresh scratch directory and returns its path.
    std::function<fs::path(const ScratchDirectory&)> make;  // returns the target
    // When set, a handle with these access and share flags is held on the target while the write
    // is tried.
    std::optional<Holder> holder;
    std::string reason;
};

TEST(ReplacingFileWindowsTest, TargetsThatCannotBeReplacedAreRefusedBeforeAnythingIsWritten) {
    const auto earlierFile = [](const ScratchDirectory& d) {
        WriteFile(d / "data.txt", kEarlier);
        return d / "data.txt";
    };
    const RefusedTarget cases[] = {
        {"read-only file",
         [&](const ScratchDirectory& d) {
             const fs::path target = earlierFile(d);
             ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
             return target;
         },
         std::nullopt, "cannot be replaced: it is read-only. Clear its read-only attribute"},
        {"held open by an editor", earlierFile, Holder{GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
         "cannot be created: another program holds it open"},
        {"held open exclusively", earlierFile, Holder{GENERIC_READ, 0}, "cannot be created: another program holds it open"},
        {"folder",
         [](const ScratchDirectory& d) {
             fs::create_directory(d / "dir");
             return d / "dir";
         },
         std::nullopt, "cannot be created: it is a folder."},
        {"missing folder", [](const ScratchDirectory& d) { return d / "missing" / "data.txt"; }, std::nullopt,
         "cannot be created: " + WindowsErrorText(ERROR_PATH_NOT_FOUND) + "."},
    };
    // Each case gets its own directory, so an entry left by one case cannot affect the next case's
    // comparison.
    for (const RefusedTarget& c : cases) {
        ScratchDirectory dir;
        const fs::path target = c.make(dir);
        const auto before = dir.Entries();
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.holder) {
            // The handle is opened before the writer, as an editor or another program would
            // already hold it.
            holder = ::CreateFileW(target.c_str(), c.holder->access, c.holder->share, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.name;
        }
        const std::string message = MessageOf([&] { ReplacingFile file(Utf8(target), "data file"); });
        const std::string checked = MessageOf([&] { ReplacingFile::CheckWritable(Utf8(target), "data file"); });
        // The holder is closed only after both the constructor and CheckWritable have been tried
        // against it.
        if (holder != INVALID_HANDLE_VALUE) ::CloseHandle(holder);
        // The message names the file by its description and its UTF-8 path, then gives the case's
        // reason.
        EXPECT_NE(message.find("The data file \"" + Utf8(target) + "\" " + c.reason), std::string::npos)
            << c.name << ": " << message;
        EXPECT_EQ(checked, message) << c.name << ": the check before a run finds the same";
        // An unchanged listing shows that nothing was created beside the target before the
        // refusal.
        EXPECT_EQ(dir.Entries(), before) << c.name;
        // The read-only attribute is cleared before reading back, so the scratch directory can be
        // removed afterwards.
        if (fs::is_regular_file(target)) {
            ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(ReadFile(target), kEarlier) << c.name;
        }
    }
}

TEST(ReplacingFileWindowsTest, FilesCommittedTogetherAllChangeReadBackBeforehand) {
    ScratchDirectory dir;
    fs::create_directory(dir / "pictures");
    const fs::path data = dir / "data.txt";
    const fs::path picture = dir / "pictures" / "p.png";
    WriteFile(data, kEarlier);
    {
        ReplacingFile first(Utf8(data));
        // The second target does not exist yet, so the commit must create it in the subfolder.
        ReplacingFile second(Utf8(picture), "PNG file");
        first.Write("new data\n");
        second.Write("new ");
        // WrittenBytes reads back the new file before commit.
        EXPECT_EQ(second.WrittenBytes(), "new ") << "read back before it is in place";
        // Reading back must not move the write position: the next write appends after "new ".
        second.Write("picture");  // goes on after what was read back
        EXPECT_EQ(second.WrittenBytes(), "new picture");
        ReplacingFile::CommitTogether({&first, &second});
        EXPECT_EQ(ReadFile(data), "new data\n");
        EXPECT_EQ(ReadFile(picture), "new picture");
        // A committed writer refuses further writes with a logic error.
        EXPECT_THROW(first.Write("late"), std::logic_error);
        const std::string again = MessageOf([&] { ReplacingFile other(Utf8(data)); });
        EXPECT_NE(again.find("another program holds it open"), std::string::npos) << "still held: " << again;
    }
    // After both writers are gone, no temporary file remains in either folder.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"data.txt", "pictures"}));
    EXPECT_EQ(DirectoryEntries(dir / "pictures"), std::vector<std::string>{"p.png"});
}

// What happens to the second file's target after it was opened and before the group commits
// (the run in between takes minutes): the commit refuses, and neither target changes.
struct ChangedBeforeCommit {
    const char* name;
    // Opened with read and write sharing but not FILE_SHARE_DELETE, which the case name says is
    // what stops the replacement.
    std::optional<Holder> holder;  // another program opens the target
    bool readOnly;                 // or someone sets its read-only attribute
    const char* reason;
};

TEST(ReplacingFileWindowsTest, AGroupWhoseTargetCannotBeReplacedAnyMoreChangesNothing) {
    const ChangedBeforeCommit cases[] = {
        {"opened without sharing deletion", Holder{GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}, false,
         "cannot be created: another program holds it open"},
        {"made read-only", std::nullopt, true, "cannot be replaced: it is read-only"},
    };
    for (const ChangedBeforeCommit& c : cases) {
        ScratchDirectory dir;
        const fs::path data = dir / "data.txt";
        const fs::path table = dir / "domains.txt";
        WriteFile(data, kEarlier);
        WriteFile(table, "the earlier table\n");
        HANDLE holder = INVALID_HANDLE_VALUE;
        std::string message;
        {
            ReplacingFile first(Utf8(data), "data file");
            ReplacingFile second(Utf8(table), "domains file");
            first.Write("new data\n");
            second.Write("new table\n");
            if (c.holder) {
                holder = ::CreateFileW(table.c_str(), c.holder->access, c.holder->share, nullptr, OPEN_EXISTING, 0,
                                       nullptr);
                ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.name;
            }
            if (c.readOnly) ::SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_READONLY);
            // Both writers are still alive here, so the listing below shows that the failed group
            // commit already removed the new files.
            message = MessageOf([&] { ReplacingFile::CommitTogether({&first, &second}); });
            EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"data.txt", "domains.txt"}))
                << c.name << ": the new files are gone at once";
        }
        if (holder != INVALID_HANDLE_VALUE) ::CloseHandle(holder);
        ::SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_NE(message.find("The domains file \"" + Utf8(table) + "\" " + c.reason), std::string::npos)
            << c.name << ": " << message;
        // The first target is unchanged as well, although only the second target was blocked.
        EXPECT_EQ(ReadFile(data), kEarlier) << c.name;
        EXPECT_EQ(ReadFile(table), "the earlier table\n") << c.name;
    }
}

TEST(ReplacingFileWindowsTest, DeviceNamesAreWrittenInPlaceAndNeverReplaced) {
    ScratchDirectory dir;
    const CurrentFolder inside(dir.Path());
    for (const char* device : {"NUL", "nul", "NUL:"}) {
        // Upper case, lower case and a trailing colon are each expected to count as the device.
        ReplacingFile file(device);
        EXPECT_TRUE(file.WritesInPlace()) << device;
        file.Write("discarded by the device");
        // Commit on a device writes in place, so there is nothing to rename.
        file.Commit();
    }
    // Whether a serial port opens depends on the machine; either way no file takes its name.
    MessageOf([] { ReplacingFile port("COM1"); });
    EXPECT_TRUE(dir.Entries().empty());
}

// The id of a process that has ended: this test program started again to list no tests.
DWORD EndedProcessId() {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The filter "-*" excludes every test, so the child starts and ends at once.
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The process has been waited for, so its id belongs to a process that has ended.
    return process.dwProcessId;
}

// What a process killed before its rename leaves beside the target goes with the next writer of
// that target, once its process has ended and no one holds it; nothing else does.
TEST(ReplacingFileWindowsTest, TheNextWriterRemovesOnlyAKilledProcesssNewFile) {
    ScratchDirectory dir;
    const fs::path target = dir / "data.txt";
    WriteFile(target, kEarlier);
    // Temporary names follow the pattern name.partial-<process id>-<number>.
    const auto partial = [](const std::string& name, DWORD process, int n) {
        return name + ".partial-" + std::to_string(process) + "-" + std::to_string(n);
    };
    const DWORD ended = EndedProcessId();
    // Left by the ended process for this target and not held by anyone, so this is the only file
    // the next writer should remove.
    const std::string leftover = partial("data.txt", ended, 0);
    const std::vector<std::string> kept = {
        partial("data.txt", ::GetCurrentProcessId(), 999999),  // a process that runs
        partial("data.txt", ended, 1),                        // held by a writer elsewhere
        partial("notes.txt", ended, 0),                       // another file's
    };
    WriteFile(dir / leftover, "half of a data file");
    for (const std::string& name : kept) WriteFile(dir / name, "not the writer's to remove");
    const HANDLE held = ::CreateFileW((dir / kept[1]).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Locking kept[1] against writers makes it look like the temporary file of a writer that is
    // still running.
    ASSERT_TRUE(TryLockAgainstWriters(held));
    // A folder with a matching name is also kept; only files are removed.
    fs::create_directory(dir / partial("data.txt", ended, 2));

    // This write is what triggers the cleanup; the held file is closed only after it.
    ReplacingFile::WriteWhole(Utf8(target), "new\n");
    ::CloseHandle(held);

    // The expected listing is every kept name, the target and the folder, so the leftover is the
    // only name missing.
    std::vector<std::string> expected = kept;
    expected.push_back("data.txt");
    expected.push_back(partial("data.txt", ended, 2));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Entries(), expected);
    EXPECT_EQ(ReadFile(target), "new\n");
    for (const std::string& name : kept) EXPECT_EQ(ReadFile(dir / name), "not the writer's to remove") << name;
}

// Names are written as UTF-8 bytes and converted with PathFromUtf8, so the result does not depend
// on the active code page.
TEST(ReplacingFileWindowsTest, NamesAreUtf8WhateverTheCodePage) {
    ScratchDirectory dir;
    const std::string folder = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF";  // データ
    const std::string name = "\xE7\xB5\x90\xE6\x9E\x9C.txt";            // 結果.txt
    fs::create_directory(dir.Path() / PathFromUtf8(folder));
    const std::string target = Utf8(dir.Path() / PathFromUtf8(folder) / PathFromUtf8(name));
    ReplacingFile::WriteWhole(target, "first\n");
    // The second write replaces an existing file with a non-ASCII name.
    ReplacingFile::WriteWhole(target, "second\n");
    EXPECT_EQ(ReadFile(PathFromUtf8(target)), "second\n");
    // The folder holds only the target, so neither write left a temporary file behind.
    EXPECT_EQ(DirectoryEntries(dir.Path() / PathFromUtf8(folder)), std::vector<std::string>{name});
}

// The identity that tells colliding outputs apart (volume and file index), as std::filesystem
// gives it from GetFileInformationByHandle.
TEST(FileIdentityWindowsTest, HardLinksAreOneFileAndCopiesTwo) {
    ScratchDirectory dir;
    WriteFile(dir / "data.txt", kEarlier);
    WriteFile(dir / "copy.txt", kEarlier);
    ASSERT_TRUE(::CreateHardLinkW((dir / "link.txt").c_str(), (dir / "data.txt").c_str(), nullptr));
    // Both names lead to one file through the hard link, while the copy is a separate file with
    // the same contents.
    EXPECT_TRUE(fs::equivalent(dir / "data.txt", dir / "link.txt"));
    EXPECT_FALSE(fs::equivalent(dir / "data.txt", dir / "copy.txt"));
}

}  // namespace
