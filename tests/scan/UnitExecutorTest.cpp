#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"
#include "scan/UnitExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

using namespace scan;

const ScanGrid& SmallGrid() {
    static const ScanGrid grid = ParseScanGrid("nx = 20\nny = 20\ndx = [2, 3]\nxcrit = [0.3, 0.35, 0.4]\n", "grid.toml");
    return grid;
}

// A queue of every unit of the small grid.
struct AllUnitsQueue {
    scan::FinishedUnits none{Shard{}, UnitCount(SmallGrid())};
    UnitQueue queue{Shard{}, UnitCount(SmallGrid()), none};
};

std::vector<std::int64_t> AllUnits() {
    std::vector<std::int64_t> units(static_cast<std::size_t>(UnitCount(SmallGrid())));
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<std::int64_t>(i);
    return units;
}

// Threads and the calling thread share the queue: every unit runs once and is told once.
TEST(UnitExecutorTest, EveryUnitRunsOnceOnTheThreadsAndTheCaller) {
    AllUnitsQueue all;
    std::atomic<bool> stop = false;
    std::vector<std::int64_t> told;
    std::mutex rowsMutex;
    std::map<std::int64_t, std::int64_t> rows;  // per unit, the rows handed on, each chunk in order
    UnitExecutor executor(
        SmallGrid(), stop, [&] { return all.queue.Take(stop); },
        [&](std::int64_t unit, std::int64_t first, std::span<const StoredRow> chunk) {
            std::lock_guard lock(rowsMutex);
            EXPECT_EQ(first, rows[unit]);
            rows[unit] += static_cast<std::int64_t>(chunk.size());
        },
        [&](UnitOutcome outcome) {
            ASSERT_TRUE(outcome.finished) << outcome.failure;
            told.push_back(outcome.unit);
        },
        2);
    executor.WorkHere();
    const std::vector<WorkerLoad> loads = executor.Finish();
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, AllUnits());
    for (std::int64_t unit : AllUnits()) EXPECT_EQ(rows[unit], RowsPerUnit(SmallGrid())) << unit;
    ASSERT_EQ(loads.size(), 3u);
    std::int64_t units = 0;
    for (const WorkerLoad& load : loads) units += load.units;
    EXPECT_EQ(units, UnitCount(SmallGrid()));
    EXPECT_FALSE(stop.load());
}

// Rows or an outcome that cannot be kept (the disk is full, the journal line cannot be written)
// end the work: the flag is set, nothing more is told, and the exception reaches the caller.
TEST(UnitExecutorTest, RowsOrAnOutcomeThatCannotBeKeptStopTheWorkAndAreRethrown) {
    for (const bool rowsFail : {false, true}) {
        SCOPED_TRACE(rowsFail ? "rows" : "outcome");
        AllUnitsQueue all;
        std::atomic<bool> stop = false;
        int told = 0;
        std::atomic<int> chunks = 0;
        UnitExecutor executor(
            SmallGrid(), stop, [&] { return all.queue.Take(stop); },
            [&](std::int64_t, std::int64_t, std::span<const StoredRow>) {
                if (rowsFail && ++chunks == 2) throw std::runtime_error("cannot be kept");
            },
            [&](UnitOutcome) {
                if (!rowsFail && ++told == 2) throw std::runtime_error("cannot be kept");
            },
            2);
        executor.WorkHere();
        EXPECT_THROW(
            {
                try {
                    executor.Finish();
                } catch (const std::runtime_error& error) {
                    EXPECT_STREQ(error.what(), "cannot be kept");
                    throw;
                }
            },
            std::runtime_error);
        EXPECT_TRUE(stop.load());
        EXPECT_LE(told, rowsFail ? 1 : 2);
    }
}

}  // namespace
