/*
 * Turns a text into its 64-bit FNV-1a checksum, written as sixteen lowercase, zero-padded
 * hexadecimal digits.
 */
#include "scan/Checksum.h"

#include "format/PrintfFormat.h"

namespace scan {

std::string Hex16(std::uint64_t value) { return FormatPrintf("%016llx", static_cast<unsigned long long>(value)); }

std::string Fingerprint(const std::string& text) {
    Checksum sum;
    sum.Add(text);
    return Hex16(sum.Value());
}

}  // namespace scan
