#pragma once

#include <chrono>
#include <cstdint>

namespace cli {

// Shows on standard error, rewritten in place, how many units are done of how many, the rate
// and the time left; meant for a terminal only.
class ScanProgress {
public:
    ScanProgress(std::int64_t total, std::int64_t alreadyDone);
    void Update(std::int64_t done, std::int64_t failed);
    void Finish();

private:
    std::int64_t m_Total;
    std::int64_t m_AtStart;
    std::chrono::steady_clock::time_point m_Start;
    bool m_Shown = false;
};

}  // namespace cli
