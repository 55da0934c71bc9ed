#pragma once

#include <string>

// printf-style formatting with a full stop as the decimal point whatever the process locale
// (a Qt application may have switched LC_NUMERIC). The same bytes on Linux and Windows: the
// Windows build formats with MinGW's own printf, which rounds as glibc's does.
std::string FormatPrintf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// A double in its shortest form that reads back the same (to_chars: locale-free). NaN (a value
// that cannot be computed) as "NaN": pandas reads it as missing and R as a number that is.na,
// so a column where no value can be computed stays numeric in both; R would read a column of
// empty fields or NA alone as logical.
std::string FormatShortest(double value);

// A value as it was meant: its 15 significant digits ("%.15g"), so that a parameter or a
// composition computed as 7 * 0.01 shows as 0.07, not as 0.07000000000000001.
std::string FormatMeant(double value);
