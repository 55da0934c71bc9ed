/*
 * Implements the collector that takes the runners' unit events. Rows go straight into the store. A
 * finished unit is sealed, and its seal is appended to the journal, before it counts as done. Each
 * finish or failure refreshes the report's progress, and Sync flushes the store before the
 * journal.
 */
#include "scan/ScanCollector.h"

#include "scan/ScanUnits.h"

#include <utility>

namespace scan {

ScanCollector::ScanCollector(const ScanGrid& grid, UnitStore& store, ScanJournal& journal, FinishedUnits done,
                             std::int64_t total, ScanReport& report)
    : m_Grid(grid), m_Store(store), m_Journal(journal), m_Done(std::move(done)), m_Report(report) {
    m_Report.ProgressBegins(total, m_Done.Count());
}

void ScanCollector::Rows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows) {
    m_Store.WriteRows(unit, firstRow, rows);
}

void ScanCollector::Finished(std::int64_t unit) {
    // Seal comes first because its result is what the journal records for the unit.
    m_Journal.Append(unit, m_Store.Seal(unit));
    m_Done.Add(unit);
    if (m_Journal.SyncDue()) Sync();
    Show();
}

void ScanCollector::Failed(std::int64_t unit, const std::string& reason) {
    m_Report.ProgressEnds();
    m_Failures.push_back(DescribeUnit(m_Grid, unit) + ": " + reason);
    m_Report.Message(m_Failures.back());
    Show();
}

void ScanCollector::Sync() {
    m_Store.Sync();
    m_Journal.Sync();
}

void ScanCollector::Finish() { m_Report.ProgressEnds(); }

void ScanCollector::Show() { m_Report.Progress(m_Done.Count(), static_cast<std::int64_t>(m_Failures.size())); }

}  // namespace scan
