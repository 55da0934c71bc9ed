#pragma once

#include <cstdint>
#include <vector>

namespace scan {

// Percentile bootstrap intervals of a set's 50 % compositions: the replicates are resampled
// with replacement kBootstrapResamples times, and the 2.5 % and 97.5 % points of the statistic
// over the resamples give the interval. The draws come from a pcg64 stream fixed by the set
// alone, so the interval depends on nothing but the set's rows in their order: the same however
// the scan ran. A resample in which the threshold is not reached counts as beyond every other;
// a bound that falls on one is NaN, as is the whole interval of a threshold not reached.
inline constexpr int kBootstrapResamples = 1000;

struct BootstrapInterval {
    double low;
    double high;
};

// Whether each replicate had a property (a spanning domain, say) at each composition: one bit
// per replicate and composition, a set's whole record of it.
class ReplicateFlags {
public:
    explicit ReplicateFlags(std::size_t compositions);
    // Starts the next replicate, all its flags clear.
    void AddReplicate();
    // Sets the flag of composition k of the last replicate.
    void Set(std::size_t k);
    std::size_t Replicates() const { return m_Replicates; }
    std::size_t Compositions() const { return m_Compositions; }
    bool Flag(std::size_t replicate, std::size_t k) const;
    // The share of the replicates with the flag at each composition.
    std::vector<double> Shares() const;

private:
    friend BootstrapInterval BootstrapShareCrossing(const ReplicateFlags&, const std::vector<double>&, double,
                                                   std::int64_t);
    std::size_t m_Compositions;
    std::size_t m_Words;  // per replicate
    std::size_t m_Replicates = 0;
    std::vector<std::uint64_t> m_Bits;
};

// The interval of the composition at which the share of flagged replicates first reaches
// `level` (FirstCrossing over xc).
BootstrapInterval BootstrapShareCrossing(const ReplicateFlags& flags, const std::vector<double>& xc, double level,
                                         std::int64_t set);

// The interval of the mean of per-replicate values over the replicates that have one (NaN for
// a replicate that has none: its curve never reached the level).
BootstrapInterval BootstrapMean(const std::vector<double>& values, std::int64_t set);

}  // namespace scan
