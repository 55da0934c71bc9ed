// Ctrl-C and SIGTERM end raftmere-sim however far it has got: while it starts, and while a scan
// waits on a file that never answers.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kInterrupted = "raftmere-sim: interrupted; files not yet complete were discarded.";

// A scan that waits for ever to write its journal anew (its file system has stopped answering)
// ends on a stop request: after a grace for the units to end by themselves, or at once on a
// second request.
TEST(StopRequestTest, AScanWaitingOnAFileEndsOnAStopRequest) {
    struct Case {
        std::string what;
        std::vector<int> signals;
        int expected;
    };
    const Case cases[] = {
        {"SIGTERM, after the grace", {SIGTERM}, 143},
        {"Ctrl-C twice, at once", {SIGINT, SIGINT}, 130},
    };
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 40\nny = 40\nxcrit = [0.3, 0.4]\n");
    ASSERT_EQ(RunCli(dir.Path(), {"scan", "grid.toml", "--out", "scan"}).exitCode, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "blocked");
        CliChild child(dir.Path(), {"scan", "grid.toml", "--out", "scan", "--resume"},
                       {"LD_PRELOAD=" ASAN_PRELOAD BLOCKED_JOURNAL_REWRITE_PATH,
                        "RAFTMERE_TEST_BLOCKED_MARK=" + (dir / "blocked").string()});
        for (int wait = 0; wait < 3000 && !fs::exists(dir / "blocked"); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(fs::exists(dir / "blocked")) << "the scan did not get to its journal";
        for (const int signal : c.signals) {
            child.Signal(signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const CliResult result = child.WaitAtMost(std::chrono::seconds(60));
        EXPECT_EQ(result.exitCode, c.expected) << result.err;
        EXPECT_NE(result.err.find(kInterrupted), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(dir / "scan/finished-units.log").substr(0, 27), "raftmere-sim scan journal 2")
            << "the journal is kept";
    }
}

// A request that comes while the libraries are still being initialised, before main, is taken
// as soon as the program can: the run ends with 143 and its message, not by the signal's default
// action.
TEST(StopRequestTest, AStopRequestWhileTheProgramStartsEndsItAsAnyOther) {
    ScratchDirectory dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--runs", "2", "--output", "data.txt"}, std::vector<std::string>{"--version"}}) {
        SCOPED_TRACE(arguments.front());
        CliChild child(dir.Path(), arguments, {"LD_PRELOAD=" ASAN_PRELOAD STOP_WHILE_STARTING_PATH});
        const CliResult result = child.WaitAtMost(std::chrono::seconds(60));
        EXPECT_EQ(result.exitCode, 143);
        EXPECT_NE(result.err.find(kInterrupted), std::string::npos) << "ended by the default action: " << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

}  // namespace
