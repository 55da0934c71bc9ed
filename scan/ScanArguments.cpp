#include "scan/ScanArguments.h"

#include <cstdio>

namespace scan {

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

std::string ShardText(Shard shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

}  // namespace scan
