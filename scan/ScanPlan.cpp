/*
 * Turns a grid, a shard and a calibrated cost model into a ScanPlan of unit and composition
 * counts, run time and disk use, then into the lines shown before a scan and a possible refusal.
 * MakePlan fills every field: UnitsSeconds replays the work queue over the workers (or
 * extrapolates on large shards), FinishSeconds adds the table, bootstrap and plot time, RowBytes
 * sizes the CSV rows, and MeanPoints gives lattice points per composition. DescribePlan and
 * PlanRefusal read only a plan that MakePlan has filled. SetTable stands apart and lists each
 * set's varying parameter values.
 */
#include "scan/ScanPlan.h"

#include "core/Utf8Path.h"
#include "format/PrintfFormat.h"
#include "scan/ScanOutputs.h"
#include "scan/ScanPlots.h"
#include "scan/ScanTables.h"
#include "scan/ThresholdBootstrap.h"
#include "scan/UnitStore.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <tuple>

namespace fs = std::filesystem;

namespace scan {

namespace {

// The units' cost when `parallel` of them run at once, each taken by the first worker free in
// the order of the queue; beyond kScheduledUnits units, the total of the sets looked at, scaled
// to the units, shared evenly (but never less than the costliest unit).
constexpr std::int64_t kScheduledUnits = 100'000;

double UnitsSeconds(const ScanGrid& grid, Shard shard, int parallel, const CostModel& cost) {
    // A replicate's cost depends on the set only through its lattice, and in picture mode its xchol.
    const std::size_t nx = ParameterIndex(ParameterField::Nx), ny = ParameterIndex(ParameterField::Ny);
    const std::size_t xchol = ParameterIndex(ParameterField::Xchol);
    // Caches the cost of one replicate by its lattice (and xchol), so sets that differ only in
    // other parameters are costed once.
    std::map<std::tuple<double, double, double>, double> replicateSeconds;
    const auto replicateCost = [&](std::int64_t set) {
        // Outside picture mode the xchol slot is always 0.0, so xchol does not split the cache
        // there.
        const auto key = std::make_tuple(grid.ValueOf(set, nx), grid.ValueOf(set, ny),
                                         grid.PictureMode() ? grid.ValueOf(set, xchol) : 0.0);
        const auto known = replicateSeconds.find(key);
        if (known != replicateSeconds.end()) return known->second;
        const SimulationParameters p = grid.Set(set);
        double seconds = 0;
        // A replicate runs every composition of its set, so its cost is the sum over them.
        for (const double x : grid.CompositionsOf(p)) seconds += cost.CompositionSeconds(p, x);
        return replicateSeconds[key] = seconds;
    };
    const std::int64_t units = UnitCount(grid);
    const std::int64_t held = shard.UnitsOf(units);
    // Above 100000 units the queue is not replayed, which keeps planning time bounded.
    if (held > kScheduledUnits) {
        // Unit 0's replicate count stands for every unit's when bounding the costliest unit.
        const int replicatesPerUnit = UnitAt(grid, 0).replicateCount;
        double total = 0, costliest = 0, looked = 0;
        ForSetsLookedAt(grid, [&](std::int64_t set) {
            const double replicate = replicateCost(set);
            total += replicate;
            looked += 1;
            costliest = std::max(costliest, replicate * replicatesPerUnit);
        });
        // The mean replicate cost over the sets looked at, times every set's replicates, gives the
        // whole grid. Example: 4 sets costing 8 s in all give 2 s; 500 sets of 3 replicates give
        // 3000 s.
        const double all = total / looked * static_cast<double>(grid.SetCount()) * grid.replicates;
        // The shard's share of that, spread over the workers, but never under the costliest unit,
        // which must run whole on one worker. Continuing the example: half the units on 4 workers
        // gives 375 s.
        return std::max(all * static_cast<double>(held) / static_cast<double>(units) / parallel, costliest);
    }
    // A min-heap of when each worker is next free; all start free at time 0.
    std::priority_queue<double, std::vector<double>, std::greater<>> free;
    for (int worker = 0; worker < parallel; ++worker) free.push(0.0);
    double end = 0;
    // Shard indices are 1-based: shard 2 of 3 takes units 1, 4, 7 and so on.
    for (std::int64_t unit = shard.index - 1; unit < units; unit += shard.count) {
        const ScanUnit what = UnitAt(grid, unit);
        // The worker free soonest takes the next unit. Example with 2 workers and unit costs 3, 1,
        // 1: the first worker ends at 3, the second at 1 and then 2, so the estimate is 3.
        const double finished = free.top() + replicateCost(what.set) * what.replicateCount;
        free.pop();
        free.push(finished);
        // The estimate is the latest finish over all units, not the sum of their costs.
        end = std::max(end, finished);
    }
    return end;
}

// What the tables, their statistics and the plots take once the units are done.
double FinishSeconds(const ScanGrid& grid, std::int64_t compositions) {
    const auto sets = static_cast<double>(grid.SetCount());
    const auto perSet = static_cast<double>(grid.CompositionsPerSet());
    // One runs.csv row per composition, replicates included, plus one summary.csv row per
    // composition of each set.
    double seconds = (static_cast<double>(compositions) + sets * perSet) * kSecondsPerTableRow;
    // Bootstrap intervals are computed only when there is more than one replicate to resample.
    if (grid.replicates > 1) {
        seconds += sets * kBootstrapResamples * perSet * grid.replicates * kSecondsPerResampledValue;
    }
    // Plots are skipped beyond kMostPlottedSets, so they cost nothing there. Each plot costs a
    // fixed time plus a share for every plotted point.
    if (grid.SetCount() <= kMostPlottedSets) {
        seconds += ScanPlotCount(grid) * (kSecondsPerPlot + sets * perSet * kSecondsPerPlottedPoint);
    }
    return seconds;
}

// Bytes of a row of runs.csv and of summary.csv, on average over the sets: the parameters'
// values as written, set and replicate (set and Xc in the summary), the typical bytes of each
// result column in runs.csv, and in the summary each statistic of each summarized value (and of
// Xc50) in its shortest exact form, and with domains Xp50 and its interval.
double RowBytes(const ScanGrid& grid, ResultColumnTable columns, bool summary) {
    // Fixed byte guesses for the columns that do not depend on the parameters' values.
    constexpr double kSetAndReplicate = 10, kSetAndXc = 20, kStatistic = 19, kXp50 = 60;
    double parameters = 0;
    // Each grid parameter adds a separator plus the mean printed length of the values it follows.
    // Example: 100, 200 and 50 give (3 + 3 + 2) / 3 + 1, about 3.7 bytes.
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (kParameters[i].gridKey.empty()) continue;
        double length = 0;
        const std::vector<double>& values = grid.values[grid.follows[i]];
        for (double value : values) length += static_cast<double>(FormatParameterValue(value).size());
        parameters += 1 + length / static_cast<double>(values.size());
    }
    if (summary) {
        // The +1 counts Xc50 beside the summarized values.
        const double statistics = static_cast<double>((SummarizedValues(grid, columns).size() + 1) * kSummaryStatistics.size());
        return parameters + kSetAndXc + statistics * kStatistic + (grid.domains ? kXp50 : 0);
    }
    double results = 0;
    for (const ResultColumn& column : columns) {
        // Only the columns shown under this grid's domains setting are counted.
        if (Shows(column, grid.domains)) results += column.typicalBytes;
    }
    return parameters + kSetAndReplicate + results;
}

// The mean lattice points of a set: Nx times Ny over the sets. Each value of a parameter is
// taken by as many sets, so the mean of the product is the product of the means, unless Nx and
// Ny advance together (tied or zipped), when it is the mean of their products.
double MeanPoints(const ScanGrid& grid) {
    const std::size_t nx = grid.follows[ParameterIndex(ParameterField::Nx)];
    const std::size_t ny = grid.follows[ParameterIndex(ParameterField::Ny)];
    const std::vector<double>& x = grid.values[nx];
    const std::vector<double>& y = grid.values[ny];
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0;
        for (double value : values) sum += value;
        return sum / static_cast<double>(values.size());
    };
    // On different axes every nx meets every ny. Example: nx 100 and 200 with ny 50 and 150 gives
    // 150 * 100 = 15000 points.
    if (grid.axis[nx] != grid.axis[ny]) return mean(x) * mean(y);
    double sum = 0;
    // On one axis the k-th values pair up. Example: (100, 50) and (200, 150) give (5000 + 30000) /
    // 2 = 17500 points.
    for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] * y[k];
    return sum / static_cast<double>(x.size());
}

// Rounded to a whole number, with no digit grouping.
std::string Count(double value) { return FormatPrintf("%.0f", value); }

}  // namespace

// Below 10 s one decimal is shown. Above that, the value is rounded by adding 0.5 and truncating.
// Example: 3725.4 s becomes 3725.9, so "1 h 02 min". From 48 h on, days are computed from the
// unrounded seconds.
std::string DurationText(double seconds) {
    if (seconds < 10) return FormatPrintf("%.1f s", seconds);
    const double s = seconds + 0.5;
    if (s < 60) return FormatPrintf("%d s", static_cast<int>(s));
    if (s < 3600) return FormatPrintf("%d min %02d s", static_cast<int>(s / 60), static_cast<int>(s) % 60);
    if (s < 48 * 3600) return FormatPrintf("%d h %02d min", static_cast<int>(s / 3600), static_cast<int>(s / 60) % 60);
    return FormatPrintf("%.0f days", seconds / 86400);
}

// Decimal units, dividing by 1000 up to PB; below 10 of a unit one decimal is kept. Example:
// 1234567 bytes is "1.2 MB".
std::string BytesText(double bytes) {
    const char* units[] = {"bytes", "kB", "MB", "GB", "TB", "PB"};
    int unit = 0;
    while (bytes >= 1000 && unit < 5) bytes /= 1000, ++unit;
    return unit == 0 ? FormatPrintf("%.0f bytes", bytes) : FormatPrintf(bytes < 10 ? "%.1f %s" : "%.0f %s", bytes, units[unit]);
}

ScanPlan MakePlan(const ScanGrid& grid, Shard shard, int parallel, const CostModel& cost, const fs::path& out,
                  ResultColumnTable columns) {
    ScanPlan plan;
    plan.sets = grid.SetCount();
    const std::int64_t units = UnitCount(grid);
    plan.units = shard.UnitsOf(units);
    // Clamped to between 1 and the shard's unit count, since extra workers would sit idle; a shard
    // with no units still reports 1.
    plan.parallel = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(parallel, plan.units)));
    // Every unit has as many compositions.
    plan.compositions = plan.units * RowsPerUnit(grid);
    plan.latticePoints = static_cast<double>(plan.compositions) * MeanPoints(grid);
    // This is given the clamped worker count, so the schedule replayed matches the count that
    // DescribePlan shows.
    plan.unitSeconds = UnitsSeconds(grid, shard, plan.parallel, cost);
    // Only a whole scan writes tables and plots; for a shard finishSeconds stays 0.
    if (shard.count == 1) plan.finishSeconds = FinishSeconds(grid, plan.compositions);
    plan.seconds = plan.unitSeconds + plan.finishSeconds;
    plan.calibrationSeconds = cost.calibrationSeconds;
    // Starting at infinity lets the first sample set the minimum; slowestPerPoint starts at 0 for
    // the same reason.
    plan.fastestPerPoint = std::numeric_limits<double>::infinity();
    for (const CostCorner& corner : cost.corners) {
        plan.calibratedSets.push_back(corner.set);
        const SimulationParameters p = grid.Set(corner.set);
        for (const ScanCostSample& sample : corner.scan) {
            const double perPoint = cost.SecondsPerPoint(p, sample.x);
            plan.fastestPerPoint = std::min(plan.fastestPerPoint, perPoint);
            plan.slowestPerPoint = std::max(plan.slowestPerPoint, perPoint);
        }
    }
    // With no measured corner, fastestPerPoint goes back to 0 rather than staying infinite.
    if (plan.calibratedSets.empty()) plan.fastestPerPoint = 0;
    if (shard.count == 1) {
        const auto compositionsPerSet = static_cast<double>(grid.CompositionsPerSet());
        double tableBytes = static_cast<double>(plan.compositions) * RowBytes(grid, columns, false) +
                            static_cast<double>(plan.sets) * compositionsPerSet * RowBytes(grid, columns, true);
        // clusters.csv: a row of some 40 bytes per bin, up to 31 bins.
        if (grid.sizeDistribution) tableBytes += static_cast<double>(plan.sets) * compositionsPerSet * 31 * 40;
        // A flat 2 MB allowance for the SVG and PNG plots, counted only when they would be drawn.
        if (plan.sets <= kMostPlottedSets && CanDrawScanPlots()) tableBytes += 2'000'000;
        plan.tableBytes = static_cast<std::uint64_t>(tableBytes);
    }
    plan.storeBytes = UnitStoreBytes(grid, plan.units);
    // Each journal entry is guessed at the digits of the total unit count plus 27 bytes. Example:
    // 12345 units give 32 bytes per unit, plus 100.
    plan.journalBytes = 100 + static_cast<std::uint64_t>(plan.units) * (static_cast<std::uint64_t>(std::to_string(units).size()) + 27);
    // The nearest existing folder of --out tells the file system.
    std::error_code error;
    // An empty --out means the current directory.
    fs::path where = fs::absolute(out.empty() ? fs::path(".") : out, error);
    // Climbs to the nearest ancestor that exists, stopping at the root or on the first error.
    while (!error && !fs::exists(where, error) && where.has_parent_path() && where.parent_path() != where) {
        where = where.parent_path();
    }
    // On any error freeBytes stays empty, and PlanRefusal then skips the free-space check.
    if (!error) {
        const fs::space_info space = fs::space(where, error);
        if (!error) plan.freeBytes = static_cast<std::uint64_t>(space.available);
    }
    return plan;
}

std::vector<std::string> DescribePlan(const ScanPlan& plan, const ScanGrid& grid, Shard shard, const fs::path& out) {
    std::vector<std::string> lines;
    // With pcg64 a unit is one replicate of a set; otherwise it is a set with all its replicates.
    const bool pcg = grid.generator == PlacementGenerator::Pcg64;
    lines.push_back("plan: " + Count(static_cast<double>(plan.sets)) + " set" + (plan.sets == 1 ? "" : "s") + " x " +
                    std::to_string(grid.replicates) + " replicate" + (grid.replicates == 1 ? "" : "s") + " = " +
                    Count(static_cast<double>(plan.units)) + " unit" + (plan.units == 1 ? "" : "s") +
                    (shard.count > 1 ? " in shard " + std::to_string(shard.index) + "/" + std::to_string(shard.count) : "") +
                    " (" + (pcg ? "a set's replicate each" : "a set with its replicates each") + "), " +
                    Count(static_cast<double>(plan.compositions)) + " compositions, " +
                    FormatPrintf("%.3g", plan.latticePoints) + " lattice points in all");
    std::string measured = "no set could be measured here";
    if (!plan.calibratedSets.empty()) {
        std::string sets;
        for (const std::int64_t set : plan.calibratedSets) sets += (sets.empty() ? "" : " and ") + std::to_string(set);
        // A range is shown only when the slowest rate exceeds the fastest by more than 5 %.
        // Seconds per point are printed as nanoseconds.
        const std::string perPoint = plan.slowestPerPoint > plan.fastestPerPoint * 1.05
                                         ? FormatPrintf("%.2g to %.2g", plan.fastestPerPoint * 1e9, plan.slowestPerPoint * 1e9)
                                         : FormatPrintf("%.2g", plan.slowestPerPoint * 1e9);
        measured = "measured here in " + FormatPrintf("%.0f ms", plan.calibrationSeconds * 1e3) + " on set" +
                   (plan.calibratedSets.size() == 1 ? " " : "s ") + sets + ": " + perPoint + " ns a lattice point";
    }
    // The tables-and-plots share is named only when it reaches 0.05 s, which leaves it out for
    // shards.
    lines.push_back("time: about " + DurationText(plan.seconds) + " with " + std::to_string(plan.parallel) + " unit" +
                    (plan.parallel == 1 ? "" : "s") + " at once (" +
                    (plan.finishSeconds >= 0.05 ? DurationText(plan.finishSeconds) + " of it tables and plots; " : "") +
                    measured + ")");
    if (grid.domains && !pcg) {
        lines.push_back("generator: the original one leaves the last row and column of the lattice with about 1/16 of "
                        "the cholesterol, which lowers spanning; give generator = \"pcg64\" (with a seed) for "
                        "percolation statistics");
    }
    std::string disk = "disk: about " + BytesText(static_cast<double>(plan.DiskBytes())) + " in \"" + Utf8FromPath(out) + "\" (";
    // A shard has tableBytes 0, so its disk line lists no tables.
    if (plan.tableBytes > 0) disk += (CanDrawScanPlots() ? "tables and plots " : "tables ") + BytesText(static_cast<double>(plan.tableBytes)) + ", ";
    disk += "unit results " + BytesText(static_cast<double>(plan.storeBytes)) + ", journal " +
            BytesText(static_cast<double>(plan.journalBytes)) + ")";
    if (plan.freeBytes) disk += "; " + BytesText(static_cast<double>(*plan.freeBytes)) + " free";
    lines.push_back(disk);
    if (plan.sets > kMostPlottedSets && shard.count == 1) {
        lines.push_back("plots: none, as more than " + std::to_string(kMostPlottedSets) + " sets cannot be shown readably");
    }
    return lines;
}

// The first reason found is returned: free space first, then time, then total bytes.
std::optional<std::string> PlanRefusal(const ScanPlan& plan) {
    if (plan.freeBytes && plan.DiskBytes() > *plan.freeBytes) {
        return "the scan would take about " + BytesText(static_cast<double>(plan.DiskBytes())) + ", more than the " +
               BytesText(static_cast<double>(*plan.freeBytes)) + " free there";
    }
    if (plan.seconds > kLargeScanSeconds) {
        return "the scan would take about " + DurationText(plan.seconds) + ", more than " + DurationText(kLargeScanSeconds);
    }
    if (plan.DiskBytes() > kLargeScanBytes) {
        return "the scan would take about " + BytesText(static_cast<double>(plan.DiskBytes())) + " of disk, more than " +
               BytesText(static_cast<double>(kLargeScanBytes));
    }
    return std::nullopt;
}

// Columns are right-aligned. The set column is at least 3 wide or as wide as the largest set
// number, and each parameter column is at least 8 wide or as wide as its key. Longer values are
// not cut, only left unpadded.
std::string SetTable(const ScanGrid& grid) {
    const std::vector<std::size_t> varying = grid.VaryingParameters();
    std::vector<std::size_t> widths = {std::max<std::size_t>(3, std::to_string(grid.SetCount()).size())};
    for (std::size_t i : varying) widths.push_back(std::max<std::size_t>(kParameters[i].gridKey.size(), 8));
    const auto cell = [](const std::string& text, std::size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    std::string table = cell("set", widths[0]);
    for (std::size_t c = 0; c < varying.size(); ++c) table += "  " + cell(std::string(kParameters[varying[c]].gridKey), widths[c + 1]);
    table += "\n";
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) {
        table += cell(std::to_string(set), widths[0]);
        for (std::size_t c = 0; c < varying.size(); ++c) {
            table += "  " + cell(FormatParameterValue(grid.ValueOf(set, varying[c])), widths[c + 1]);
        }
        table += "\n";
    }
    return table;
}

}  // namespace scan
