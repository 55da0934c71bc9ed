#pragma once

#include "core/ResultColumns.h"
#include "scan/CostModel.h"
#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace scan {

// What a scan (or a shard of it) will take, told before it runs: its size, an estimate of the
// time from the cost model calibrated here on the grid's own sets, and of the disk its files take.
struct ScanPlan {
    std::int64_t sets = 0;
    std::int64_t units = 0;          // of this shard
    std::int64_t compositions = 0;   // of this shard, replicates included
    double latticePoints = 0.0;      // points of every composition, added up
    int parallel = 1;                // units run at once
    double unitSeconds = 0.0;        // the units, spread over `parallel` as the queue hands them out
    double finishSeconds = 0.0;      // then the tables, their statistics and the plots
    double seconds = 0.0;            // both
    // The cost model's range over the compositions of the measured corners, and their sets.
    double fastestPerPoint = 0.0, slowestPerPoint = 0.0;
    std::vector<std::int64_t> calibratedSets;
    double calibrationSeconds = 0.0;
    std::uint64_t tableBytes = 0;    // runs.csv, summary.csv and the plots (none for a shard)
    std::uint64_t storeBytes = 0;    // the units' results
    std::uint64_t journalBytes = 0;
    std::optional<std::uint64_t> freeBytes;  // on the file system of --out

    std::uint64_t DiskBytes() const { return tableBytes + storeBytes + journalBytes; }
};

// Above these a scan is refused unless --allow-large is given.
inline constexpr double kLargeScanSeconds = 24 * 3600.0;
inline constexpr std::uint64_t kLargeScanBytes = 10'000'000'000ULL;

// What writing the tables, their statistics and the plots takes, besides the units: per row of
// runs.csv and summary.csv; per value a threshold's bootstrap resamples; per plot, and per
// point of its curves. Measured on the default plot size.
inline constexpr double kSecondsPerTableRow = 2e-6;
inline constexpr double kSecondsPerResampledValue = 2e-9;
inline constexpr double kSecondsPerPlot = 0.1;
inline constexpr double kSecondsPerPlottedPoint = 45e-6;

// The tables' size is estimated from the columns they will have.
ScanPlan MakePlan(const ScanGrid& grid, Shard shard, int parallel, const CostModel& cost,
                  const std::filesystem::path& out, ResultColumnTable columns = kResultColumns);

// The plan as lines for standard error.
std::vector<std::string> DescribePlan(const ScanPlan& plan, const ScanGrid& grid, Shard shard,
                                      const std::filesystem::path& out);

// Why the plan is refused (too long, too large, more than the free space), or nothing.
std::optional<std::string> PlanRefusal(const ScanPlan& plan);

// "2 h 05 min", "3.4 s"
std::string DurationText(double seconds);
// "1.2 GB", "340 kB"
std::string BytesText(double bytes);

// The sets as a table of the parameters that vary: "set  nx  dx" and a row for each.
std::string SetTable(const ScanGrid& grid);

}  // namespace scan
