#pragma once

#include "tests/support/TestFiles.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What one run of raftmere-sim left behind.
struct CliResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

enum class StandardOutput { Captured, Closed };

// What happens to the child besides its arguments: a change made in it before raftmere-sim
// starts (a resource limit, say), and a signal sent to it after a delay.
struct ChildControl {
    std::function<void()> beforeStart;
    int signal = 0;
    int signalAfterMs = 0;
};

// Runs the real raftmere-sim with `arguments` in `directory`; standard output and error are
// captured apart (neither is a terminal), or standard output is closed as a careless caller may.
// `environment` adds or replaces variables ("NAME=value") for the child.
CliResult RunCli(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 StandardOutput output = StandardOutput::Captured, const std::vector<std::string>& environment = {},
                 const ChildControl& control = {});

// Any other program (mpirun, say) in `directory`, its output captured as for raftmere-sim.
CliResult RunProgram(const std::string& program, const std::filesystem::path& directory,
                     const std::vector<std::string>& arguments);

// The same, with standard error on a pseudo-terminal, as in an interactive shell.
CliResult RunCliWithTerminal(const std::filesystem::path& directory, const std::vector<std::string>& arguments);

// The default data file name of the program.
inline const std::string kDataFile = "Simulation Data.txt";

// raftmere-sim started without waiting, its standard output and error captured; for tests
// that signal it once it has got somewhere.
class CliChild {
public:
    // `environment` adds or replaces variables ("NAME=value") for the child.
    CliChild(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {});
    ~CliChild();  // waits for the child if Wait was not called
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;
    void Signal(int signal);
    CliResult Wait();
    // Waits at most `limit`; a child still running then is killed (SIGKILL, exit code 137), so
    // that a test of something that must not hang fails instead of hanging.
    CliResult WaitAtMost(std::chrono::milliseconds limit);

private:
    struct Captures;
    std::unique_ptr<Captures> m_Captures;
    int m_Pid = -1;
};
