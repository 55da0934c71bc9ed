/*
 * Formats numbers the same way whatever the process locale. FormatPrintf works under a "C" locale
 * scope, FormatShortest goes through to_chars, and FormatMeant is FormatPrintf with %.15g.
 */
#include "format/PrintfFormat.h"

#include "format/CLocaleScope.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormatPrintf(const char* format, ...) {
    CLocaleScope cLocale;
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // One vsnprintf call uses up a va_list, so a copy is kept for the second pass.
    va_copy(again, args);
    // This gives the full length the text needs: 300 means the 256-byte buffer cut it short, so
    // the second pass allocates 301 bytes for the text and its NUL.
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (length < 0) {
        text.clear();
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(length));
    } else {
        std::vector<char> large(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        text.assign(large.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::string FormatShortest(double value) {
    if (std::isnan(value)) return "NaN";
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string FormatMeant(double value) { return FormatPrintf("%.15g", value); }
