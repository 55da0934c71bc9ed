#include "platform/dialog/ScanfNumbers.h"

#include "format/CLocaleScope.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsCWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[i]) != word[i]) return false;
    }
    return true;
}

// Text that strtod reads in part but scanf's "%lf" refuses whole: scanf reads on as long as
// the text could still become a number and cannot step back, so "0x" without a hex digit (or
// point) after it, and "inf" going on with an 'i' that does not spell "infinity", fail.
bool ScanfRefuses(std::string_view number) {
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
    if (number.size() >= 2 && number[0] == '0' && Lower(number[1]) == 'x') {
        return number.size() == 2 || !(IsHexDigit(number[2]) || number[2] == '.');
    }
    if (StartsWithNoCase(number, "inf") && number.size() > 3 && Lower(number[3]) == 'i') {
        return !StartsWithNoCase(number, "infinity");
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> ScanDecimalInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    // Magnitude up to one past INT32_MAX, which is where a negative number ends.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = std::min(kLimit, magnitude * 10 + (text[i] - '0'));
    }
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

std::optional<double> ScanReal(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsCWhiteSpace(text[start])) ++start;
    if (ScanfRefuses(text.substr(start))) return std::nullopt;
    const std::string terminated(text);
    char* end = nullptr;
    const CLocaleScope cLocale;  // a full stop, whatever the application's locale
    const double value = std::strtod(terminated.c_str(), &end);
    if (end == terminated.c_str()) return std::nullopt;
    return value;
}
