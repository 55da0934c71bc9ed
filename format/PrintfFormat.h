#pragma once

#include <string>

// printf-style formatting with a full stop as the decimal point whatever the process locale
// (a Qt application may have switched LC_NUMERIC). The same bytes on Linux and Windows: the
// Windows build formats with MinGW's own printf, which rounds as glibc's does.
std::string FormatPrintf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// A double in its shortest form that reads back the same (to_chars: locale-free); NaN as an
// empty text, which pandas and R read as missing.
std::string FormatShortest(double value);
