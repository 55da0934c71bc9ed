#pragma once

#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Occupancy of the real points as bits, one row of words per x: small enough to stay in the
// core's cache while the placement probes it at random (up to 4 MiB of bits, about 5800 x 5800
// points; larger ones are placed region by region, see PlacementBatch).
class OccupancyBits {
public:
    void Reset(std::int32_t nx, std::int32_t ny) {
        m_WordsPerRow = (static_cast<std::size_t>(ny) + 63) / 64;
        m_Words.assign(m_WordsPerRow * static_cast<std::size_t>(nx), 0);
    }
    std::size_t WordsPerRow() const { return m_WordsPerRow; }
    std::size_t WordCount() const { return m_Words.size(); }
    std::uint64_t* Words() { return m_Words.data(); }
    const std::uint64_t* Row(std::int32_t i) const { return m_Words.data() + static_cast<std::size_t>(i) * m_WordsPerRow; }

private:
    std::size_t m_WordsPerRow = 0;
    std::vector<std::uint64_t> m_Words;
};

// Where each random value lands in occupancy bits of one shape: the x value picks the first bit
// of a row, the y value the bit in it. (value * (N - 1)) / 32767 is the same for every draw of
// the value, so it is worked out once for each shape (two tables of 128 KiB). Bit indices fit
// 32 bits: a lattice has fewer than 2^31 points, and rows are padded to 64 bits.
class LandingTables {
public:
    // Builds the tables for p's lattice and bits of its shape, unless they are built already.
    void Prepare(const SimulationParameters& p, const OccupancyBits& bits);
    // The bit of the candidate whose x value came with state sx and y value with sy.
    std::uint32_t Bit(std::uint32_t sx, std::uint32_t sy) const {
        return m_RowBit[RandomGenerator::ValueOf(sx)] + m_Column[RandomGenerator::ValueOf(sy)];
    }

private:
    std::int32_t m_Nx = 0;
    std::int32_t m_Ny = 0;
    std::size_t m_WordsPerRow = 0;
    std::vector<std::uint32_t> m_RowBit;  // by x value
    std::vector<std::uint32_t> m_Column;  // j, by y value
};

// Scratch of the placement, kept from one composition to the next: the landing tables, and on
// large lattices a bucket of candidate points for each region of the occupancy bits, so that a
// region is probed for many candidates while it is in cache. The buckets take a fixed budget
// whatever the lattice, and are only allocated for lattices whose bits do not fit the cache.
class PlacementBatch {
public:
    // Regions of 2^16 bits (8 KiB) at most, so that an entry of a bucket, the bit within its
    // region, takes 16 bits; and at least a word of 64 bits.
    static constexpr int kLargestRegionShift = 16;
    static constexpr int kDefaultRegionShift = 16;
    static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;
    static constexpr std::size_t kLargestBucket = std::size_t{1} << 14;  // entries
    static constexpr std::uint64_t kDefaultOneByOneBits = std::uint64_t{1} << 25;  // 4 MiB of bits

    // Other regions, buckets and threshold than the defaults let tests reach every path on small
    // lattices. regionShift is log2 of the bits per region; lattices of at most oneByOneBits
    // bits are placed one candidate after the other.
    explicit PlacementBatch(int regionShift = kDefaultRegionShift, std::size_t largestBucket = kLargestBucket,
                            std::uint64_t oneByOneBits = kDefaultOneByOneBits)
        : m_RegionShift(regionShift < 6 ? 6 : regionShift < kLargestRegionShift ? regionShift : kLargestRegionShift),
          m_LargestBucket(largestBucket), m_OneByOneBits(oneByOneBits) {}

    int RegionShift() const { return m_RegionShift; }
    std::uint64_t OneByOneBits() const { return m_OneByOneBits; }
    // Entries per bucket when there are this many regions.
    std::size_t BucketCapacity(std::size_t regions) const {
        const std::size_t withinBudget = kBudgetBytes / sizeof(std::uint16_t) / regions;
        return withinBudget < m_LargestBucket ? (withinBudget > 0 ? withinBudget : 1) : m_LargestBucket;
    }
    // Allocates the buckets for bits of this many words, if they are placed by regions, so that
    // a lack of memory shows before a run starts.
    void Reserve(std::size_t words);
    std::size_t RegionCount(std::size_t words) const { return ((words * 64 - 1) >> m_RegionShift) + 1; }
    std::vector<std::uint16_t>& Buckets() { return m_Buckets; }
    std::vector<std::uint16_t*>& BucketEnds() { return m_BucketEnds; }
    LandingTables& Landing() { return m_Landing; }

private:
    LandingTables m_Landing;
    int m_RegionShift;
    std::size_t m_LargestBucket;
    std::uint64_t m_OneByOneBits;
    std::vector<std::uint16_t> m_Buckets;      // region r's bucket from r * capacity on
    std::vector<std::uint16_t*> m_BucketEnds;  // by region
};

// The generator returns to its state after 2^32 draws (two per attempt); a placement still
// unfinished by then would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;

// Draws points (x value first, then y) until mChol distinct ones are set, skipping occupied ones.
// The set points and the generator's state afterwards are exactly those of drawing one point
// after the other. Throws LatticeError when attemptLimit attempts have not finished it.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, PlacementBatch& batch,
                      std::uint64_t attemptLimit = kPlacementAttemptLimit);
// The same with a batch of its own.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit = kPlacementAttemptLimit);

// Row x of the cholesterol grid (Ny + H bytes) from the occupancy bits: a real row with its y
// band (the row repeated along y), or for x >= Nx a row of the x band (real row x - Nx, its
// corner part clear).
void ExpandCholesterolRow(const SimulationParameters& p, std::int32_t halo, const OccupancyBits& bits,
                          std::int32_t x, std::uint8_t* row);
