#pragma once

#include "TestFiles.h"

#include <filesystem>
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

// Runs the real raftmere-sim with `arguments` in `directory`; standard output and error are
// captured apart (neither is a terminal), or standard output is closed as a careless caller may.
// `environment` adds or replaces variables ("NAME=value") for the child.
CliResult RunCli(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 StandardOutput output = StandardOutput::Captured, const std::vector<std::string>& environment = {});

// Any other program (mpirun, say) in `directory`, its output captured as for raftmere-sim.
CliResult RunProgram(const std::string& program, const std::filesystem::path& directory,
                     const std::vector<std::string>& arguments);

// The same, with standard error on a pseudo-terminal, as in an interactive shell.
CliResult RunCliWithTerminal(const std::filesystem::path& directory, const std::vector<std::string>& arguments);

// The default data file name of the program.
inline const std::string kDataFile = "Simulation Data.txt";

// raftmere-sim started without waiting, its standard output and error captured; for tests
// that signal it while it runs, or limit what it may allocate.
class CliChild {
public:
    // addressSpaceLimit: bytes of address space the child may use; 0 for no limit.
    CliChild(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
             long addressSpaceLimit = 0);
    ~CliChild();  // waits for the child if Wait was not called
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;
    void Signal(int signal);
    CliResult Wait();

private:
    struct Captures;
    std::unique_ptr<Captures> m_Captures;
    int m_Pid = -1;
};
