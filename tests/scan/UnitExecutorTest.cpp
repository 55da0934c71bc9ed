#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"
#include "scan/UnitExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace scan;

const ScanGrid& SmallGrid() {
    static const ScanGrid grid = ParseScanGrid("nx = 20\nny = 20\ndx = [2, 3]\nxcrit = [0.3, 0.35, 0.4]\n", "grid.toml");
    return grid;
}

std::vector<std::int64_t> AllUnits() {
    std::vector<std::int64_t> units(static_cast<std::size_t>(UnitCount(SmallGrid())));
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<std::int64_t>(i);
    return units;
}

// Threads and the calling thread share the queue: every unit runs once and is told once.
TEST(UnitExecutorTest, EveryUnitRunsOnceOnTheThreadsAndTheCaller) {
    UnitQueue queue(AllUnits());
    std::atomic<bool> stop = false;
    std::vector<std::int64_t> told;
    UnitExecutor executor(
        SmallGrid(), stop, [&] { return queue.Take(stop); },
        [&](UnitOutcome outcome) {
            ASSERT_TRUE(outcome.record.has_value()) << outcome.failure;
            told.push_back(outcome.unit);
        },
        2);
    executor.WorkHere();
    const std::vector<WorkerLoad> loads = executor.Finish();
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, AllUnits());
    ASSERT_EQ(loads.size(), 3u);
    std::int64_t units = 0;
    for (const WorkerLoad& load : loads) units += load.units;
    EXPECT_EQ(units, UnitCount(SmallGrid()));
    EXPECT_FALSE(stop.load());
}

// An outcome that cannot be taken (its journal line cannot be written, say) ends the work: the
// flag is set, nothing more is told, and the exception reaches the caller.
TEST(UnitExecutorTest, AnOutcomeThatCannotBeTakenStopsTheWorkAndIsRethrown) {
    UnitQueue queue(AllUnits());
    std::atomic<bool> stop = false;
    int told = 0;
    UnitExecutor executor(
        SmallGrid(), stop, [&] { return queue.Take(stop); },
        [&](UnitOutcome) {
            if (++told == 2) throw std::runtime_error("the journal cannot be written");
        },
        2);
    executor.WorkHere();
    EXPECT_THROW(
        {
            try {
                executor.Finish();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "the journal cannot be written");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(stop.load());
    EXPECT_EQ(told, 2);
}

}  // namespace
