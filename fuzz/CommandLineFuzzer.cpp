// The command line of raftmere-sim: a plain run's options (cli/CommandLine.cpp over
// cli/Arguments.cpp), and those of "scan" and "merge". The input holds the arguments separated
// by NUL bytes. The outputs a run names are looked up on the file system (links followed, kept
// copies compared), read only: the target works in an empty folder of its own, and arguments
// that could name a file outside it (an absolute path, "..") are not tried.

#include "fuzz/FuzzScratch.h"

#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/ScanOptions.h"
#include "core/ParameterLimits.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) arguments.emplace_back();
        else arguments.back() += static_cast<char>(data[i]);
    }
    return arguments;
}

bool StaysInFolder(const std::string& argument) {
    return argument.find("..") == std::string::npos && argument.find('/') != 0 && argument.find("=/") == std::string::npos &&
           argument.find('~') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::current_path(fuzz::ScratchDirectory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = Arguments(data, size);
    for (const std::string& argument : arguments) {
        if (!StaysInFolder(argument)) return 0;
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    try {
        if (arguments.front() == "scan") {
            const cli::ScanOptions options = cli::ParseScanOptions(rest);
            const scan::Shard shard = options.shard;
            if (shard.count < 1 || shard.index < 1 || shard.index > shard.count || options.gridPath.empty() ||
                options.threads < 1 || (options.out.empty() && !options.dryRun)) {
                std::abort();  // accepted what no scan can run
            }
        } else if (arguments.front() == "merge") {
            const cli::MergeOptions options = cli::ParseMergeOptions(rest);
            if (options.directories.empty() || options.out.empty()) std::abort();
        } else {
            const cli::CommandLineOptions options = cli::ParseCommandLine(arguments);
            if (!options.showHelp && (options.runs < 1 || FindParameterProblem(options.parameters))) std::abort();
        }
    } catch (const cli::UsageError& error) {
        if (std::string(error.what()).empty()) std::abort();
    }
    return 0;
}
