#include "scan/Checksum.h"

#include "format/PrintfFormat.h"

namespace scan {

std::string Hex16(std::uint64_t value) { return FormatPrintf("%016llx", static_cast<unsigned long long>(value)); }

}  // namespace scan

std::string Fingerprint(const std::string& text) {
    scan::Checksum sum;
    sum.Add(text);
    return scan::Hex16(sum.Value());
}
