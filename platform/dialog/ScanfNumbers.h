#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The conversions of scanf("%d") and scanf("%lf") in the C locale, for text typed into a box:
// leading white space is skipped, the number is read, and whatever follows it is ignored.
// Empty when the text does not begin with a number.

// An optional sign and decimal digits. A number beyond the 32-bit range gives the nearest
// limit (INT32_MIN or INT32_MAX), so a range check refuses it instead of seeing it wrapped.
std::optional<std::int32_t> ScanDecimalInt(std::string_view text);

// The longest prefix that reads as a floating-point number, with a full stop as the decimal
// point whatever the process locale; also "inf", "infinity", "nan" and hexadecimal forms.
// Like scanf, and unlike strtod, it refuses "0x" that no hex digit follows and a started but
// unfinished "infinity" ("infin").
std::optional<double> ScanReal(std::string_view text);
