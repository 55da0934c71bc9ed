#pragma once

#include "scan/ScanJournal.h"
#include "scan/ScanUnits.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scan {

// The units of a shard still to run, in order, handed out one at a time to whoever is free next
// (a local thread or an MPI rank), so that cheap and costly units even out.
class UnitQueue {
public:
    // `finished` names the units to skip; it must not change while the queue is used.
    UnitQueue(Shard shard, std::int64_t units, const FinishedUnits& finished)
        : m_Shard(shard), m_Units(units), m_Finished(finished), m_Next(shard.index - 1) {}
    std::optional<std::int64_t> Take() {
        std::lock_guard lock(m_Mutex);
        while (m_Next < m_Units && m_Finished.Has(m_Next)) m_Next += m_Shard.count;
        if (m_Next >= m_Units) return std::nullopt;
        const std::int64_t unit = m_Next;
        m_Next += m_Shard.count;
        return unit;
    }
    // Nothing once `stop` is set: the work is ending.
    std::optional<std::int64_t> Take(const std::atomic<bool>& stop) { return stop.load() ? std::nullopt : Take(); }

private:
    std::mutex m_Mutex;
    Shard m_Shard;
    std::int64_t m_Units;
    const FinishedUnits& m_Finished;
    std::int64_t m_Next;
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

// Told of each unit's rows as they are computed, and of each unit as it ends.
class UnitSink {
public:
    virtual ~UnitSink() = default;
    // A chunk of a unit's rows, in order; may be called from several threads at once, for
    // different units.
    virtual void Rows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows) = 0;
    // Calls of these two never overlap.
    virtual void Finished(std::int64_t unit) = 0;
    virtual void Failed(std::int64_t unit, const std::string& reason) = 0;
};

}  // namespace scan
