#pragma once

#include <string>

// printf-style formatting with a full stop as the decimal point whatever the process locale
// (a Qt application may have switched LC_NUMERIC).
std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A double in its shortest form that reads back the same (to_chars: locale-free); NaN as an
// empty text, which pandas and R read as missing.
std::string FormatShortest(double value);
