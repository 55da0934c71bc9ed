#pragma once

#include "ScanUnits.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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

private:
    std::mutex m_Mutex;
    std::vector<std::int64_t> m_Units;
    std::size_t m_Next = 0;
};

// Told of each unit as it ends; calls never overlap.
class UnitSink {
public:
    virtual ~UnitSink() = default;
    virtual void Finished(const UnitRecord& record) = 0;
    virtual void Failed(std::int64_t unit, const std::string& reason) = 0;
};

// Runs units from the queue on `threads` threads until it is empty or `stop` is set; units
// under way when `stop` is set are given up. An exception from the sink sets `stop` and is
// rethrown here once every thread has ended.
void RunUnitsLocally(const ScanGrid& grid, UnitQueue& queue, int threads, UnitSink& sink, std::atomic<bool>& stop);
