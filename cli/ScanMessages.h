#pragma once

#include "cli/ScanProgress.h"
#include "scan/ScanReport.h"

#include <optional>
#include <string>

// How scans and merges speak on standard error.
namespace cli {

// "raftmere-sim: message" on standard error, every control character in it shown escaped
// ("\x1b"), since messages quote text from grids, journals and file names.
void PrintScanError(const std::string& message);
// "  detail": a line of a list under such a message, escaped alike.
void PrintScanDetail(const std::string& detail);

// What a scan or merge says, on standard error; its progress only when that is a terminal.
class ScanMessages : public scan::ScanReport {
public:
    explicit ScanMessages(bool showProgress) : m_ShowProgress(showProgress) {}
    void Message(const std::string& message) override { PrintScanError(message); }
    void Detail(const std::string& detail) override { PrintScanDetail(detail); }
    void ProgressBegins(std::int64_t total, std::int64_t done) override;
    void Progress(std::int64_t done, std::int64_t failed) override;
    void ProgressEnds() override;

private:
    bool m_ShowProgress;
    std::optional<ScanProgress> m_Progress;
};

}  // namespace cli
