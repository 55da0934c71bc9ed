#pragma once

#include "scan/ScanUnits.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace scan {

// The units still to run, handed out one at a time to whoever is free next (a local thread or
// an MPI rank), so that cheap and costly units even out.
class UnitQueue {
public:
    explicit UnitQueue(std::vector<std::int64_t> units) : m_Units(std::move(units)) {}
    std::optional<std::int64_t> Take() {
        std::lock_guard lock(m_Mutex);
        if (m_Next == m_Units.size()) return std::nullopt;
        return m_Units[m_Next++];
    }
    // Nothing once `stop` is set: the work is ending.
    std::optional<std::int64_t> Take(const std::atomic<bool>& stop) { return stop.load() ? std::nullopt : Take(); }

private:
    std::mutex m_Mutex;
    std::vector<std::int64_t> m_Units;
    std::size_t m_Next = 0;
};

// How busy one worker (a thread, or an MPI rank) was, in seconds since the units began; tells
// whether the units were shared out evenly to the end.
struct WorkerLoad {
    std::int64_t units = 0;
    double busySeconds = 0.0;
    double lastEndSeconds = 0.0;  // when its last unit ended
};

class ScanClock {
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count(); }

private:
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

// Told of each unit as it ends; calls never overlap.
class UnitSink {
public:
    virtual ~UnitSink() = default;
    virtual void Finished(const UnitRecord& record) = 0;
    virtual void Failed(std::int64_t unit, const std::string& reason) = 0;
};

}  // namespace scan
