#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What one run of a program left behind.
struct ProgramResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// When and whether a running program gets Ctrl+C: once `ready` (polled every few
// milliseconds) says it has got far enough.
struct CtrlC {
    std::function<bool()> ready;
};

enum class StandardOutput { Captured, NotGiven };

// Runs `program` with `arguments` (UTF-8, quoted for the program's command line as Windows
// programs read it) in `directory`, standard input empty, standard output and error captured
// apart, or standard output not given at all, as a careless caller may start it. With a CtrlC,
// the program gets a console of its own, and Ctrl+C is pressed on it once the condition holds.
ProgramResult RunWindowsProgram(const std::filesystem::path& program, const std::filesystem::path& directory,
                                const std::vector<std::string>& arguments,
                                StandardOutput output = StandardOutput::Captured, const CtrlC* ctrlC = nullptr);

// A program in the folder of the running test program (raftmere-sim.exe).
std::filesystem::path ProgramBesideThisOne(const std::string& name);

// A UTF-8 command-line argument quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring QuoteArgument(const std::string& argument);
