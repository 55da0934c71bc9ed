// A process killed while its new file has a name beside the target ("<name>.partial-<pid>-<n>")
// leaves that file; the next writer of the target removes it, and only it: never the file of a
// process that runs or of a writer that holds it, never anything but a regular file of that
// exact form.
#include "core/ReplacingFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file held open and locked as a writer holds its new file, until the object goes.
class LockedFile {
public:
    // Opens the file read-only with close-on-exec and takes its exclusive lock without waiting. A
    // lock that cannot be taken is reported through EXPECT_EQ, which does not stop the test. The
    // lock stays held until the destructor closes the descriptor, which is how a running writer
    // marks its new file as in use.
    explicit LockedFile(const fs::path& path) : m_Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(m_Fd, LOCK_EX | LOCK_NB), 0);
    }
    ~LockedFile() { ::close(m_Fd); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

private:
    // The descriptor that carries the lock. If the open failed it is -1, so the flock call fails
    // too and the EXPECT_EQ reports it.
    int m_Fd;
};

// One kind of entry placed beside the target before a writer runs. `make` builds the entry and may
// push objects into `held` that must outlive the writer. `removed` says whether the test expects
// the writer to delete the entry.
struct LeftoverCase {
    const char* name;
    // Makes the entry in `dir` and returns its name, and whether the next writer of "data.txt"
    // must remove it.
    std::function<std::string(const ScratchDirectory& dir, std::vector<std::shared_ptr<void>>& held)> make;
    bool removed;
};

// Builds a leftover's name from a process id, a counter and a file name. For example, Partial(42,
// 3) gives "data.txt.partial-42-3". The `name` argument lets a case use the same suffix for some
// file other than the target.
std::string Partial(pid_t pid, int n, const std::string& name = "data.txt") {
    return name + ".partial-" + std::to_string(pid) + "-" + std::to_string(n);
}

// Only the first two cases expect removal. Every other case varies one thing from them: the
// process id, a lock, the prefix, the suffix, or the kind of entry. Each of these must stop the
// writer from deleting the entry.
const LeftoverCase kCases[] = {
    {"OfAnEndedProcess",
     [](const ScratchDirectory& dir, auto&) {
         const std::string name = Partial(EndedProcessId(), 0);
         WriteFile(dir / name, "half of a data file");
         return name;
     },
     true},
    {"EmptyOfAnEndedProcess",
     [](const ScratchDirectory& dir, auto&) {
         const std::string name = Partial(EndedProcessId(), 12);
         WriteFile(dir / name, "");
         return name;
     },
     true},
    {"OfAProcessThatRuns",
     [](const ScratchDirectory& dir, auto&) {
         // The parent's id names a process that exists while this test runs, so this file must be
         // kept.
         const std::string name = Partial(::getppid(), 0);
         WriteFile(dir / name, "another run's file");
         return name;
     },
     false},
    {"OfThisProcess",
     [](const ScratchDirectory& dir, auto&) {
         // Uses this process's own id, which is live. A counter that the writer under test has not
         // used yet still does not make the file removable.
         const std::string name = Partial(::getpid(), 999999);
         WriteFile(dir / name, "this process's file");
         return name;
     },
     false},
    {"HeldByAWriterElsewhere",
     // A writer on another machine, or in another process namespace, whose id means nothing here.
     [](const ScratchDirectory& dir, std::vector<std::shared_ptr<void>>& held) {
         // Going by its id alone, this file would be removed like the first case. Only the lock
         // taken just after it is written stops that.
         const std::string name = Partial(EndedProcessId(), 1);
         WriteFile(dir / name, "a live writer's file");
         // Stored as shared_ptr<void>, and the shared pointer's deleter still runs ~LockedFile.
         // `held` lives until the end of the loop pass, so the lock is still held while the writer
         // commits and while the listing is checked.
         held.push_back(std::make_shared<LockedFile>(dir / name));
         return name;
     },
     false},
    {"OfAnotherFile",
     [](const ScratchDirectory& dir, auto&) {
         // The id and suffix match, but the prefix names "data.txt.old". Only leftovers of exactly
         // the target's name may go.
         const std::string name = Partial(EndedProcessId(), 0, "data.txt.old");
         WriteFile(dir / name, "x");
         return name;
     },
     false},
    {"OfAFileWhoseNameEndsTheSame",
     [](const ScratchDirectory& dir, auto&) {
         // The name ends in "data.txt" but does not equal it, so a suffix match alone must not
         // count.
         const std::string name = Partial(EndedProcessId(), 0, "my-data.txt");
         WriteFile(dir / name, "x");
         return name;
     },
     false},
    {"NotOfTheForm",
     [](const ScratchDirectory& dir, auto&) {
         // A trailing ".bak" after the counter breaks the exact form.
         const std::string name = "data.txt.partial-" + std::to_string(EndedProcessId()) + "-0.bak";
         WriteFile(dir / name, "x");
         return name;
     },
     false},
    {"WithoutItsNumber",
     [](const ScratchDirectory& dir, auto&) {
         // Has no "-<n>" part.
         const std::string name = "data.txt.partial-" + std::to_string(EndedProcessId());
         WriteFile(dir / name, "x");
         return name;
     },
     false},
    {"ADirectory",
     [](const ScratchDirectory& dir, auto&) {
         const std::string name = Partial(EndedProcessId(), 0);
         // Holds a file inside it, so this entry is a directory with contents, not a regular file.
         fs::create_directory(dir / name);
         WriteFile(dir / name / "inside", "x");
         return name;
     },
     false},
    {"ALinkToAFileElsewhere",
     [](const ScratchDirectory& dir, auto&) {
         const std::string name = Partial(EndedProcessId(), 0);
         fs::create_directory(dir / "elsewhere");
         WriteFile(dir / "elsewhere" / "precious", "x");
         // A link with the leftover's name that points at a file outside. The check after the
         // commit shows the link was not followed.
         fs::create_symlink(dir / "elsewhere" / "precious", dir / name);
         return name;
     },
     false},
    {"AFifo",
     [](const ScratchDirectory& dir, auto&) {
         const std::string name = Partial(EndedProcessId(), 0);
         // A FIFO with the leftover's name must be left alone, just like the directory and the
         // link.
         EXPECT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
         return name;
     },
     false},
};

std::ostream& operator<<(std::ostream& out, const LeftoverCase& c) { return out << c.name; }

class ReplacingFileLeftoversTest : public testing::TestWithParam<std::tuple<LeftoverCase, bool>> {
protected:
    // The second parameter chooses named or unnamed temporaries. This switch is shared by all
    // tests, so TearDown puts it back.
    void SetUp() override { ReplacingFile::ForceNamedTemporaries(std::get<1>(GetParam())); }
    void TearDown() override { ReplacingFile::ForceNamedTemporaries(false); }
};

TEST_P(ReplacingFileLeftoversTest, TheNextWriterRemovesOnlyAKilledProcesssNewFile) {
    const LeftoverCase& c = std::get<0>(GetParam());
    // Runs each case both with an earlier target to replace and with no target yet.
    for (const bool earlierFile : {true, false}) {
        SCOPED_TRACE(earlierFile ? "replacing a file" : "making a new one");
        ScratchDirectory dir;
        if (earlierFile) WriteFile(dir / "data.txt", "the earlier file\n");
        std::vector<std::shared_ptr<void>> held;
        const std::string leftover = c.make(dir, held);
        // The expected listing is the listing after `make`, plus "data.txt" when it is new, minus
        // the leftover when it must go. For example, OfAnEndedProcess with no earlier file starts
        // as {"data.txt.partial-<id>-0"}, becomes {"data.txt.partial-<id>-0", "data.txt"}, and
        // ends as {"data.txt"}.
        std::vector<std::string> expected = dir.Entries();
        if (!earlierFile) expected.push_back("data.txt");
        if (c.removed) std::erase(expected, leftover);
        std::sort(expected.begin(), expected.end());
        {
            ReplacingFile file(dir.File("data.txt"), "data file");
            file.Write("new\n");
            file.Commit();
        }
        EXPECT_EQ(dir.Entries(), expected);
        EXPECT_EQ(ReadFile(dir / "data.txt"), "new\n");
        // Only ALinkToAFileElsewhere makes "elsewhere". That directory was listed before the
        // writer ran, so it is in `expected` too.
        if (fs::exists(dir / "elsewhere")) {
            EXPECT_EQ(ReadFile(dir / "elsewhere" / "precious"), "x") << "a link is removed at most, never followed";
        }
    }
}

// Each leftover case runs with both kinds of temporary. The names come out as, for example,
// "OfAnEndedProcess_NamedTemporaries".
INSTANTIATE_TEST_SUITE_P(Leftovers, ReplacingFileLeftoversTest, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_NamedTemporaries" : "_UnnamedTemporaries");
                         });

}  // namespace
