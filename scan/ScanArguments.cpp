#include "scan/ScanArguments.h"

#include "scan/ScanCommand.h"

#include <charconv>
#include <cstdio>

std::string Printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
        }
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c == '\n') {
            shown += "\\n";
        } else if (length == 0 || c < 0x20 || c == 0x7F || c1) {
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t k = 0; k < bytes; ++k) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[i + k]));
                shown += escaped;
            }
            i += bytes;
            continue;
        } else {
            shown.append(text, i, length);
        }
        i += length;
    }
    return shown;
}

void PrintScanError(const std::string& message) {
    std::fprintf(stderr, "raftmere-sim: %s\n", Printable(message).c_str());
}

void PrintScanDetail(const std::string& detail) { std::fprintf(stderr, "  %s\n", Printable(detail).c_str()); }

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
