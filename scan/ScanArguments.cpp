#include "scan/ScanArguments.h"

#include "scan/ScanCommand.h"

#include <charconv>
#include <cstdio>

void PrintScanError(const std::string& message) { std::fprintf(stderr, "raftmere-sim: %s\n", message.c_str()); }

bool ShowHelpIfAsked(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(ScanHelpText().c_str(), stdout);
            return true;
        }
    }
    return false;
}

int ParseCount(const std::string& option, const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw ScanUsageError(option + " \"" + text + "\" is not allowed: give a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ".");
    }
    return value;
}

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }
