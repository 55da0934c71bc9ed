#pragma once

#include <cstdint>
#include <string>

namespace scan {

// Where a scan or merge says what its user should know while it works: the plan, records that
// cannot be believed, failed units, how far it has come, what it wrote. The library only says
// it; the face shows it (raftmere-sim on standard error, the progress on a terminal only).
class ScanReport {
public:
    virtual ~ScanReport() = default;
    // A message of its own.
    virtual void Message(const std::string& message) = 0;
    // A line of a list under the last message.
    virtual void Detail(const std::string& detail) = 0;
    // Units run: `total` in all, `done` of them finished before this run began. Then, as units
    // end, how many are done and failed; then the end of the run. A message may come between.
    virtual void ProgressBegins(std::int64_t total, std::int64_t done) = 0;
    virtual void Progress(std::int64_t done, std::int64_t failed) = 0;
    virtual void ProgressEnds() = 0;
};

}  // namespace scan
