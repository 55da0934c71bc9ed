/*
 * Writes scan messages to standard error through scan::Printable: errors get the "raftmere-sim: "
 * prefix and details a two-space indent.
 */
#include "cli/ScanMessages.h"

#include "scan/PrintableText.h"

#include <cstdio>

namespace cli {

void PrintScanError(const std::string& message) {
    std::fprintf(stderr, "raftmere-sim: %s\n", scan::Printable(message).c_str());
}

void PrintScanDetail(const std::string& detail) { std::fprintf(stderr, "  %s\n", scan::Printable(detail).c_str()); }

void ScanMessages::ProgressBegins(std::int64_t total, std::int64_t done) {
    // When progress is off, no report is made, so Progress and ProgressEnds then do nothing.
    if (m_ShowProgress) m_Progress.emplace(total, done);
}

void ScanMessages::Progress(std::int64_t done, std::int64_t failed) {
    if (m_Progress) m_Progress->Update(done, failed);
}

void ScanMessages::ProgressEnds() {
    if (m_Progress) m_Progress->Finish();
}

}  // namespace cli
