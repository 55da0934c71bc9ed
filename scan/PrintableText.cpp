#include "scan/PrintableText.h"

#include <cstdio>

namespace scan {

namespace {

// The code point of a well-formed UTF-8 sequence of `length` bytes.
char32_t CodePoint(const std::string& text, std::size_t at, std::size_t length) {
    static constexpr unsigned char kLead[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(text[at]) & kLead[length];
    for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return point;
}

// Characters that show nothing themselves but change how the text around them is shown: the
// bidirectional marks, embeddings, overrides and isolates, which can make a key read backwards
// or hide part of a message, and the line and paragraph separators.
bool IsInvisibleFormat(char32_t point) {
    return point == 0x061C || point == 0x200E || point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069) || point == 0x2028 || point == 0x2029;
}

}  // namespace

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
        const bool invisible = length > 1 && IsInvisibleFormat(CodePoint(text, i, length));
        if (c == '\n') {
            shown += "\\n";
        } else if (length == 0 || c < 0x20 || c == 0x7F || c1 || invisible) {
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

}  // namespace scan
