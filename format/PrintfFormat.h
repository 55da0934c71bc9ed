#pragma once

#include <string>

// printf-style formatting with a full stop as the decimal point whatever the process locale
// (a Qt application may have switched LC_NUMERIC).
std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
