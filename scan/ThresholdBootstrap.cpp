/*
 * Computes percentile bootstrap intervals for one set of replicates: either of the composition
 * where the share of flagged replicates first reaches a level, or of a mean of per-replicate
 * values. ReplicateFlags packs each replicate's flags into whole 64-bit words, one block appended
 * per replicate, and BootstrapShareCrossing reads those words directly to count flags per
 * resample. Both bootstraps draw resamples from a pcg64 built from one fixed seed with the set
 * number as stream. Each resample becomes one statistic, infinity when it has none, and
 * Percentiles turns the collected statistics into the interval.
 */
#include "scan/ThresholdBootstrap.h"

#include "scan/ScanStatistics.h"

#include <pcg_random.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace scan {

namespace {

// NaN marks a bound or interval with no value; infinity marks a resample whose statistic does not
// exist, so that sorting places it above every finite one.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kNotReached = std::numeric_limits<double>::infinity();
// The bootstrap's own seed; each set draws from the stream of its number.
constexpr std::uint64_t kBootstrapSeed = 0x5eed'b007'5742'0001ull;

// The 2.5 % and 97.5 % points of the resamples' statistics: the 25th and the 975th of 1000 in
// order.
BootstrapInterval Percentiles(std::vector<double>& statistics) {
    std::sort(statistics.begin(), statistics.end());
    const auto at = [&](double share) {
        // The share-th point is the ceil(share * size)-th smallest, hence the -1 to turn a rank
        // into an index. The vector must be non-empty, which both callers ensure by pushing
        // kBootstrapResamples statistics.
        const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(statistics.size()))) - 1;
        const double value = statistics[index];
        return value == kNotReached ? kNone : value;
    };
    return {at(0.025), at(0.975)};
}

// How often each of n replicates is drawn in one resample of n.
void Resample(pcg64& engine, std::vector<std::uint32_t>& times) {
    // times[i] counts how often replicate i is drawn, and the n draws always sum to n. Example
    // with n = 3: draws 0, 2, 0 give times {2, 0, 1}.
    std::fill(times.begin(), times.end(), 0);
    const auto n = static_cast<std::uint64_t>(times.size());
    for (std::uint64_t i = 0; i < n; ++i) ++times[pcg_extras::bounded_rand(engine, n)];
}

}  // namespace

// One word holds 64 compositions, rounded up: 100 compositions take 2 words per replicate, 64 take
// 1.
ReplicateFlags::ReplicateFlags(std::size_t compositions)
    : m_Compositions(compositions), m_Words((compositions + 63) / 64) {}

void ReplicateFlags::AddReplicate() {
    // Appends a zeroed block of m_Words words. Set always writes into the last block, so
    // AddReplicate must come before the first Set of each replicate.
    m_Bits.resize(m_Bits.size() + m_Words, 0);
    ++m_Replicates;
}

// Composition k lives in word k/64 at bit k%64 of the last replicate's block: k = 70 sets bit 6 of
// word 1.
void ReplicateFlags::Set(std::size_t k) { m_Bits[(m_Replicates - 1) * m_Words + k / 64] |= std::uint64_t{1} << (k % 64); }

bool ReplicateFlags::Flag(std::size_t replicate, std::size_t k) const {
    return (m_Bits[replicate * m_Words + k / 64] >> (k % 64)) & 1;
}

std::vector<double> ReplicateFlags::Shares() const {
    std::vector<double> shares(m_Compositions, 0.0);
    for (std::size_t k = 0; k < m_Compositions; ++k) {
        std::size_t flagged = 0;
        // The share is flagged / replicates; BootstrapShareCrossing returns before calling this
        // when there are no replicates.
        for (std::size_t r = 0; r < m_Replicates; ++r) flagged += Flag(r, k) ? 1 : 0;
        shares[k] = static_cast<double>(flagged) / static_cast<double>(m_Replicates);
    }
    return shares;
}

BootstrapInterval BootstrapShareCrossing(const ReplicateFlags& flags, const std::vector<double>& xc, double level,
                                         std::int64_t set) {
    const std::size_t n = flags.Replicates();
    // Without replicates, or with fewer than two compositions, both bounds are NaN.
    if (n == 0 || xc.size() < 2) return {kNone, kNone};
    const auto estimate = FirstCrossing(xc, flags.Shares(), level);
    // When the full-sample shares never reach level, the whole interval is NaN rather than a
    // bootstrap of absent crossings.
    if (!estimate) return {kNone, kNone};
    // Replicates that are all alike give every resample the same curve (and a scan of many sets
    // of one replicate each no resampling at all).
    const auto first = flags.m_Bits.begin();
    bool alike = true;
    for (std::size_t r = 1; r < n && alike; ++r) {
        // Compares each replicate's word block with the first one's block. If all are equal, the
        // estimate is both bounds and no random draws are made.
        alike = std::equal(first, first + static_cast<std::ptrdiff_t>(flags.m_Words),
                           first + static_cast<std::ptrdiff_t>(r * flags.m_Words));
    }
    if (alike) return {*estimate, *estimate};
    // Same seed and stream as BootstrapMean, so for the same n both bootstraps of a set draw
    // identical resamples.
    pcg64 engine(kBootstrapSeed, static_cast<std::uint64_t>(set));
    std::vector<std::uint32_t> times(n);
    std::vector<std::uint64_t> counts(flags.m_Compositions);
    std::vector<double> share(flags.m_Compositions);
    std::vector<double> statistics;
    statistics.reserve(kBootstrapResamples);
    for (int b = 0; b < kBootstrapResamples; ++b) {
        Resample(engine, times);
        std::fill(counts.begin(), counts.end(), 0);
        for (std::size_t r = 0; r < n; ++r) {
            if (times[r] == 0) continue;
            const std::uint64_t* words = flags.m_Bits.data() + r * flags.m_Words;
            for (std::size_t w = 0; w < flags.m_Words; ++w) {
                // Walks only the set bits: countr_zero finds the lowest one and bits &= bits - 1
                // clears it. Word 1 holding 0b1010 adds times[r] to compositions 65 and 67.
                for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                    counts[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))] += times[r];
                }
            }
        }
        // The shares as the set's own are computed, so that equal counts give equal crossings.
        for (std::size_t k = 0; k < share.size(); ++k) share[k] = static_cast<double>(counts[k]) / static_cast<double>(n);
        const auto crossing = FirstCrossing(xc, share, level);
        // A resample whose shares never reach level records infinity, which Percentiles reports as
        // NaN if a bound lands on it.
        statistics.push_back(crossing ? *crossing : kNotReached);
    }
    return Percentiles(statistics);
}

BootstrapInterval BootstrapMean(const std::vector<double>& values, std::int64_t set) {
    const std::size_t n = values.size();
    // Also true for an empty vector, since none_of over nothing holds, so empty or all-NaN input
    // gives a NaN interval.
    if (std::none_of(values.begin(), values.end(), [](double v) { return !std::isnan(v); })) return {kNone, kNone};
    // Every replicate has the same value: so has every resample.
    if (!std::isnan(values[0]) && std::all_of(values.begin(), values.end(), [&](double v) { return v == values[0]; })) {
        return {values[0], values[0]};
    }
    pcg64 engine(kBootstrapSeed, static_cast<std::uint64_t>(set));
    std::vector<std::uint32_t> times(n);
    std::vector<double> statistics;
    statistics.reserve(kBootstrapResamples);
    for (int b = 0; b < kBootstrapResamples; ++b) {
        Resample(engine, times);
        CompensatedSum sum;
        std::int64_t count = 0;
        double lowest = kNotReached, highest = -kNotReached;
        for (std::size_t r = 0; r < n; ++r) {
            // Undrawn and NaN replicates are skipped, so count is the number of drawn non-NaN
            // copies. It can be zero when the draws hit only NaN replicates.
            if (times[r] == 0 || std::isnan(values[r])) continue;
            for (std::uint32_t t = 0; t < times[r]; ++t) sum.Add(values[r]);
            count += times[r];
            lowest = std::min(lowest, values[r]);
            highest = std::max(highest, values[r]);
        }
        // A resample with no values contributes infinity. Otherwise MeanOfRange receives the
        // summed copies, their count and the extreme values drawn.
        statistics.push_back(count == 0 ? kNotReached : MeanOfRange(sum.Value(), count, lowest, highest));
    }
    return Percentiles(statistics);
}

}  // namespace scan
