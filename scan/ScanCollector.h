#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/ScanReport.h"
#include "scan/ScanTables.h"
#include "scan/UnitQueue.h"
#include "scan/UnitStore.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scan {

// Collects the units of a scan as they end: their rows into the store as they come, then each
// finished unit sealed there and recorded in the journal, failures said, and the progress told.
class ScanCollector : public UnitSink {
public:
    ScanCollector(const ScanGrid& grid, UnitStore& store, ScanJournal& journal, FinishedUnits done, std::int64_t total,
                  ScanReport& report);
    void Rows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows) override;
    void Finished(std::int64_t unit) override;
    void Failed(std::int64_t unit, const std::string& reason) override;
    // The results first, so that no unit is recorded on disk before them.
    void Sync();
    void Finish();
    const FinishedUnits& Done() const { return m_Done; }
    const std::vector<std::string>& Failures() const { return m_Failures; }

private:
    void Show();
    const ScanGrid& m_Grid;
    UnitStore& m_Store;
    ScanJournal& m_Journal;
    FinishedUnits m_Done;
    std::vector<std::string> m_Failures;
    ScanReport& m_Report;
};

// The finished units of one scan, read from its store.
class StoreSource : public UnitRowSource {
public:
    StoreSource(const UnitStore& store, const FinishedUnits& done, Shard shard)
        : m_Store(store), m_Done(done), m_Shard(shard) {}
    bool Finished(std::int64_t unit) const override { return m_Shard.Holds(unit) && m_Done.Has(unit); }
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const override {
        m_Store.ForEachRow(unit, row);
    }

private:
    const UnitStore& m_Store;
    const FinishedUnits& m_Done;
    Shard m_Shard;
};

}  // namespace scan
