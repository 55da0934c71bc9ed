/*
 * Runs one scan unit: the unit's replicates of one parameter set. Each composition's stored row is
 * streamed to a receiver in chunks of up to 4096 rows, tagged with the index of the chunk's first
 * row. RunUnitCaught turns the unit's own failures into an outcome, while exceptions from the row
 * receiver pass through unchanged. RowsFailed wrappers carry those exceptions through the inner
 * catch layers.
 */
#include "scan/UnitRunner.h"

#include "core/ReplicateRuns.h"

#include <vector>

namespace scan {

namespace {

// Rows handed on this many at a time.
constexpr std::size_t kRowsPerHandOn = 4096;

// An exception thrown by the receiver of the rows, kept apart from the unit's own failures.
struct RowsFailed {
    std::exception_ptr error;
};

class RowChunks {
public:
    explicit RowChunks(const UnitRowsFn& rows) : m_Rows(rows) { m_Chunk.reserve(kRowsPerHandOn); }
    void Add(const StoredRow& row) {
        m_Chunk.push_back(row);
        // A full chunk is handed on at once; the rest waits for Flush, which RunUnit calls after
        // the last replicate.
        if (m_Chunk.size() == kRowsPerHandOn) Flush();
    }
    void Flush() {
        if (m_Chunk.empty()) return;
        try {
            m_Rows(m_First, m_Chunk);
        } catch (...) {
            throw RowsFailed{std::current_exception()};
        }
        // m_First advances only after the receiver has accepted the chunk, so each chunk's first
        // index counts the rows handed on before it: 0, 4096, 8192, ...
        m_First += static_cast<std::int64_t>(m_Chunk.size());
        m_Chunk.clear();
    }

private:
    const UnitRowsFn& m_Rows;
    std::vector<StoredRow> m_Chunk;
    std::int64_t m_First = 0;
};

}  // namespace

void RunUnit(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace, const std::atomic<bool>& stop,
             const UnitRowsFn& rows) {
    const ScanUnit what = UnitAt(grid, unit);
    const SimulationParameters p = grid.Set(what.set);
    RowChunks chunks(rows);
    // Replicate r of the original generator is the r-th run after start: one generator from its
    // first state, continued through the replicates.
    RandomGenerator generator;
    const ReplicatePlacement placement{grid.generator, grid.seed, static_cast<std::uint64_t>(what.set), &generator};
    try {
        RunReplicates(p, grid.CompositionsOf(p), workspace.lattice, workspace.pool, placement, what.firstReplicate,
                      what.replicateCount, [&](int, CompositionSeries& series) {
                          for (int k = 0; k < series.Count(); ++k) {
                              // Checked once per composition. The UnitCancelled thrown here leaves
                              // the unit without a record and without a failure.
                              if (stop.load()) throw UnitCancelled();
                              if (grid.domains) {
                                  DomainStats domains;
                                  const RunResult result = series.Next(domains);
                                  chunks.Add(StoredRowOf(result, &domains));
                              } else {
                                  chunks.Add(StoredRowOf(series.Next(), nullptr));
                              }
                          }
                      });
        chunks.Flush();
    } catch (const RowsFailed& failed) {
        std::rethrow_exception(failed.error);
    }
}

UnitOutcome RunUnitCaught(const ScanGrid& grid, std::int64_t unit, UnitWorkspace& workspace,
                          const std::atomic<bool>& stop, const UnitRowsFn& rows) {
    UnitOutcome outcome;
    outcome.unit = unit;
    try {
        RunUnit(grid, unit, workspace, stop, [&](std::int64_t first, std::span<const StoredRow> chunk) {
            try {
                rows(first, chunk);
            } catch (...) {
                // The receiver's exception is wrapped here and wrapped again in Flush. RunUnit
                // unwraps the outer layer and the catch below unwraps the inner one, so the
                // receiver's exception leaves RunUnitCaught as it was thrown instead of becoming a
                // failure text.
                throw RowsFailed{std::current_exception()};
            }
        });
        outcome.finished = true;
    } catch (const RowsFailed& failed) {
        std::rethrow_exception(failed.error);
    } catch (const UnitCancelled&) {
    } catch (const std::exception& error) {
        outcome.failure = error.what();
        // An empty failure would read as a cancelled unit, since Cancelled tests for no record and
        // an empty failure. Exceptions not derived from std::exception are not caught here.
        if (outcome.failure.empty()) outcome.failure = "unknown failure";
    }
    return outcome;
}

}  // namespace scan
