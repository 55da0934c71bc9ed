// Scan folders, shards and merge results whose files are not what they seem: each file a scan
// or merge reads or replaces, put there as a FIFO, a link to a device, a link inside or outside
// the folder, a directory or a huge sparse file. Every one is named and refused at once (exit 2),
// never waited on or followed; nothing is written, in the folder or outside it.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Four units of 40 x 40: quick.
const std::string kFolderGrid = "nx = 40\nny = 40\nxcrit = [0.3, 0.4]\nreplicates = 2\n";

// Longer than any refusal takes: a run still going then is waiting for ever.
constexpr std::chrono::seconds kPatience{20};

enum class Kind { Fifo, DeviceLink, LinkInside, LinkOutside, Directory, HugeSparse };

std::string KindName(Kind kind) {
    switch (kind) {
    case Kind::Fifo: return "a FIFO";
    case Kind::DeviceLink: return "a link to /dev/zero";
    case Kind::LinkInside: return "a link inside the folder";
    case Kind::LinkOutside: return "a link outside the folder";
    case Kind::Directory: return "a directory";
    case Kind::HugeSparse: return "a huge sparse file";
    }
    return "";
}

// How the refusal names what it found.
std::string NamedAs(Kind kind) {
    switch (kind) {
    case Kind::Fifo: return " is a FIFO, not a regular file";
    case Kind::DeviceLink:
    case Kind::LinkInside:
    case Kind::LinkOutside: return " is a symbolic link, not a regular file";
    case Kind::Directory: return " is a directory, not a regular file";
    case Kind::HugeSparse: return " bytes, more than";
    }
    return "";
}

// Puts `kind` at `folder/role` in place of what is there; what a link outside leads to is a
// file of `outside` holding the same bytes (or, where nothing was there, "precious").
void Plant(Kind kind, const fs::path& folder, const std::string& role, const fs::path& outside) {
    const fs::path path = folder / role;
    if (fs::is_directory(fs::symlink_status(path))) {  // plots/
        if (kind == Kind::LinkInside || kind == Kind::LinkOutside) {
            const fs::path moved = kind == Kind::LinkInside ? folder / (role + ".real") : outside / ("victim-" + role);
            fs::rename(path, moved);
            fs::create_symlink(kind == Kind::LinkInside ? fs::path(role + ".real") : moved, path);
            return;
        }
        fs::remove_all(path);
    }
    const bool was = fs::exists(fs::symlink_status(path));
    const std::string bytes = was ? ReadFile(path) : "precious\n";
    switch (kind) {
    case Kind::Fifo:
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::DeviceLink:
        fs::remove(path);
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::LinkInside:
        fs::remove(path);
        WriteFile(folder / (role + ".real"), bytes);
        fs::create_symlink(path.filename().string() + ".real", path);
        break;
    case Kind::LinkOutside: {
        fs::remove(path);
        const fs::path victim = outside / ("victim-" + path.filename().string());
        WriteFile(victim, bytes);
        fs::create_symlink(victim, path);
        break;
    }
    case Kind::Directory:
        fs::remove(path);
        fs::create_directory(path);
        WriteFile(path / "inside", "mine\n");
        break;
    case Kind::HugeSparse:
        fs::resize_file(path, std::uint64_t{64} << 30);  // the records, then 64 GiB of holes
        break;
    }
}

// Every entry under `directory` (links not followed): its kind, and the bytes of a regular file
// (the size alone of a large one), or where a link leads.
std::map<std::string, std::string> Snapshot(const fs::path& directory) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        const std::string name = fs::relative(entry.path(), directory).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            const std::uintmax_t size = fs::file_size(entry.path());
            entries[name] = size < (1u << 22) ? ReadFile(entry.path()) : "bytes: " + std::to_string(size);
        } else {
            entries[name] = "kind " + std::to_string(static_cast<int>(status.type()));
        }
    }
    return entries;
}

struct FolderCase {
    std::string role;  // the file's name in the folder
    Kind kind;
};

// The roles the command reads or replaces, each with every kind; the huge file only where the
// file is read whole.
std::vector<FolderCase> Cases(const std::vector<std::string>& roles, const std::vector<std::string>& readWhole) {
    std::vector<FolderCase> cases;
    for (const std::string& role : roles) {
        for (const Kind kind : {Kind::Fifo, Kind::DeviceLink, Kind::LinkInside, Kind::LinkOutside, Kind::Directory}) {
            if (role != "plots" || kind != Kind::Directory) cases.push_back({role, kind});
        }
    }
    for (const std::string& role : readWhole) cases.push_back({role, Kind::HugeSparse});
    return cases;
}

// A finished scan, its two shards and their merge, made once.
class ScanFolderFilesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = new ScratchDirectory;
        const fs::path models = *s_Dir / "models";
        fs::create_directory(models);
        WriteFile(models / "grid.toml", kFolderGrid);
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"scan", "grid.toml", "--out", "scan"},
              std::vector<std::string>{"scan", "grid.toml", "--shard", "1/2", "--out", "s1"},
              std::vector<std::string>{"scan", "grid.toml", "--shard", "2/2", "--out", "s2"},
              std::vector<std::string>{"merge", "s1", "s2", "--out", "merged"}}) {
            const CliResult result = RunCli(models, arguments);
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
    }
    static void TearDownTestSuite() {
        delete s_Dir;
        s_Dir = nullptr;
    }

    // Runs `arguments` in a fresh directory holding copies of the models, `folder` of them with
    // `c` planted; expects the refusal naming the file and that nothing anywhere changed.
    void ExpectRefused(const FolderCase& c, const std::string& folder, const std::vector<std::string>& arguments) {
        SCOPED_TRACE(folder + "/" + c.role + " as " + KindName(c.kind));
        ScratchDirectory dir;
        fs::copy(*s_Dir / "models", dir.Path(), fs::copy_options::recursive);
        fs::create_directory(dir / "outside");
        Plant(c.kind, dir / folder, c.role, dir / "outside");
        const std::map<std::string, std::string> before = Snapshot(dir.Path());
        CliChild child(dir.Path(), arguments);
        const CliResult result = child.WaitAtMost(kPatience);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        const std::string named = "\"" + folder + "/" + c.role + "\"";
        EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
        std::string namedAs = NamedAs(c.kind);
        if (c.role == "plots") namedAs.replace(namedAs.find("regular file"), std::string("regular file").size(), "directory");
        EXPECT_NE(result.err.find(namedAs), std::string::npos) << result.err;
        EXPECT_TRUE(Snapshot(dir.Path()) == before) << "something was written";
    }

private:
    static ScratchDirectory* s_Dir;
};
ScratchDirectory* ScanFolderFilesTest::s_Dir = nullptr;

TEST_F(ScanFolderFilesTest, ResumeRefusesAFolderWhoseFilesAreNotRegularFiles) {
    const std::vector<std::string> roles = {"finished-units.log", "finished-units.log.new", "unit-results.bin",
                                            "grid.toml",          "runs.csv",               "summary.csv",
                                            "manifest.toml",      "plots",                  "plots/mXLo.svg"};
    for (const FolderCase& c : Cases(roles, {"finished-units.log"})) {
        ExpectRefused(c, "scan", {"scan", "grid.toml", "--out", "scan", "--resume"});
    }
}

TEST_F(ScanFolderFilesTest, MergeRefusesAShardWhoseFilesAreNotRegularFiles) {
    const std::vector<std::string> roles = {"finished-units.log", "unit-results.bin", "grid.toml", "manifest.toml"};
    for (const FolderCase& c : Cases(roles, {"finished-units.log"})) {
        ExpectRefused(c, "s1", {"merge", "s1", "s2", "--out", "new"});
    }
}

TEST_F(ScanFolderFilesTest, MergeRefusesAnEarlierResultWhoseFilesAreNotRegularFiles) {
    const std::vector<std::string> roles = {"grid.toml",   "manifest.toml", "runs.csv",
                                            "summary.csv", "plots",         "plots/AveMolVol.png"};
    for (const FolderCase& c : Cases(roles, {})) ExpectRefused(c, "merged", {"merge", "s1", "s2", "--out", "merged"});
}

}  // namespace
