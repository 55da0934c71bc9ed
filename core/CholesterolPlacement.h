#pragma once

#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PlacementRounds;
class WorkerPool;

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

// Where a candidate lands in occupancy bits of one shape: its x value v picks row
// v * (Nx - 1) / 32767, its y value the column v * (Ny - 1) / 32767. Bit indices fit 32 bits: a
// lattice has fewer than 2^31 points, and rows are padded to 64 bits.
class Landing {
public:
    Landing(const SimulationParameters& p, const OccupancyBits& bits)
        : m_SpanX(static_cast<std::uint32_t>(p.m_Nx - 1)), m_SpanY(static_cast<std::uint32_t>(p.m_Ny - 1)),
          m_RowBits(static_cast<std::uint32_t>(64 * bits.WordsPerRow())) {}
    // The bit of the candidate whose x value came with state sx and y value with sy.
    std::uint32_t Bit(std::uint32_t sx, std::uint32_t sy) const {
        const auto vx = static_cast<std::uint32_t>(RandomGenerator::ValueOf(sx));
        const auto vy = static_cast<std::uint32_t>(RandomGenerator::ValueOf(sy));
        return vx * m_SpanX / kMaxValue * m_RowBits + vy * m_SpanY / kMaxValue;
    }
    std::uint32_t SpanX() const { return m_SpanX; }
    std::uint32_t SpanY() const { return m_SpanY; }
    std::uint32_t RowBits() const { return m_RowBits; }

    // a / 32767 by adds and shifts, for vector lanes that have no division: exact for every
    // a <= 32767 * 65538, a value times the longest span. The first step is a / 32767 or one less;
    // the second corrects it, as a / 32767 = (a + a / 32767) / 32768.
    static constexpr std::uint32_t DivideByMaxValue(std::uint32_t a) {
        const std::uint32_t nearly = (a + (a >> 15) + 1) >> 15;
        return (a + nearly + 1) >> 15;
    }

private:
    static constexpr std::uint32_t kMaxValue = RandomGenerator::kMaxValue;
    std::uint32_t m_SpanX, m_SpanY, m_RowBits;
};

// Sets the bit; 1 when it was clear, 0 when the point was taken already.
inline std::int32_t SetIfFree(std::uint64_t* words, std::uint32_t bit) {
    std::uint64_t& word = words[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    const std::int32_t free = (word & mask) == 0 ? 1 : 0;
    word |= mask;
    return free;
}

// Scratch of the placement, kept from one composition to the next: for each piece of a round a
// bucket of candidate points for each region of the occupancy bits, with a lock for each region.
// On lattices whose bits do not fit the cache, the buckets let a region be probed for many
// candidates while it is in the core's cache (regions of 512 KiB, few enough that the buckets
// being filled stay in the nearest cache); they take a fixed budget whatever the lattice. On
// smaller ones they are small, and only serve to let pieces on several threads probe the
// regions in turn.
class PlacementBatch {
public:
    // Regions of 2^22 bits (512 KiB) at most, and at least a word of 64 bits; an entry of a
    // bucket is the bit within its region.
    static constexpr int kLargestRegionShift = 22;
    static constexpr int kDefaultRegionShift = 22;
    // On bits that fit the cache, regions of 8 KiB: several pieces seldom want the same one.
    static constexpr int kCachedRegionShift = 16;
    static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;
    static constexpr std::size_t kLargestBucket = std::size_t{1} << 17;  // entries
    // The buckets of a piece on bits that fit the cache: enough to lock a region rarely.
    static constexpr std::size_t kCachedPieceBytes = std::size_t{32} << 10;
    static constexpr std::uint64_t kDefaultOneByOneBits = std::uint64_t{1} << 25;  // 4 MiB of bits
    static constexpr std::uint64_t kCachedSmallestPiece = 16384;
    // On bits that fit the cache, one thread alone places a candidate in a third of the time that
    // sorting it into a bucket and probing it takes; pieces pay only when enough threads share
    // them (measured on 2 threads, where the other thread is better spent on the scan meanwhile).
    static constexpr int kCachedPiecesFromThreads = 4;

    // Other regions, buckets and threshold than the defaults let tests reach every path on small
    // lattices. regionShift is log2 of the bits per region; lattices of at most oneByOneBits
    // bits fit the cache: their candidates are probed one after the other unless several
    // pieces share a round.
    // smallestPiece, when not 0, is the fewest attempts a piece of a round may have.
    explicit PlacementBatch(int regionShift = kDefaultRegionShift, std::size_t largestBucket = kLargestBucket,
                            std::uint64_t oneByOneBits = kDefaultOneByOneBits, std::uint64_t smallestPiece = 0)
        : m_RegionShift(regionShift < 6 ? 6 : regionShift < kLargestRegionShift ? regionShift : kLargestRegionShift),
          m_LargestBucket(largestBucket), m_OneByOneBits(oneByOneBits), m_SmallestPiece(smallestPiece) {}

    int RegionShift(std::size_t words) const {
        return ByRegions(words) ? m_RegionShift : std::min(m_RegionShift, kCachedRegionShift);
    }
    std::size_t RegionCount(std::size_t words) const { return ((words * 64 - 1) >> RegionShift(words)) + 1; }
    // Whether bits of this many words outgrow the cache, so that every round goes by regions.
    bool ByRegions(std::size_t words) const { return words * 64 > m_OneByOneBits; }
    // How many pieces a round may have on bits of this many words, with this many threads.
    int PiecesFor(std::size_t words, int threads) const {
        return ByRegions(words) || threads >= kCachedPiecesFromThreads ? threads : 1;
    }
    // The fewest attempts worth a piece of a round: enough that a region comes into cache for
    // many candidates, or on bits that fit the cache, that the piece's start costs little.
    std::uint64_t SmallestPiece(std::size_t words) const;
    // Entries per bucket, for bits of this many words and this many pieces at most.
    std::size_t BucketCapacity(std::size_t words, int pieces) const;
    // Allocates the buckets of up to `pieces` pieces for bits of this many words, so that a lack
    // of memory shows before a run starts.
    void Reserve(std::size_t words, int pieces);
    int ReservedPieces() const { return m_Pieces; }
    // Piece p's buckets and how full each is, as Reserve made them.
    std::uint32_t* Buckets(int piece) { return m_Buckets.data() + static_cast<std::size_t>(piece) * m_PieceEntries; }
    std::uint32_t* BucketFill(int piece) { return m_BucketFill.data() + static_cast<std::size_t>(piece) * m_Regions; }
    std::size_t Capacity() const { return m_Capacity; }
    std::mutex& RegionLock(std::size_t region) { return m_Locks[region % kLocks]; }

private:
    static constexpr std::size_t kLocks = 256;

    int m_RegionShift;
    std::size_t m_LargestBucket;
    std::uint64_t m_OneByOneBits;
    std::uint64_t m_SmallestPiece;
    // As last reserved.
    std::size_t m_Words = 0;
    int m_Pieces = 0;
    std::size_t m_Regions = 0;
    std::size_t m_Capacity = 0;
    std::size_t m_PieceEntries = 0;
    std::vector<std::uint32_t> m_Buckets;      // piece by piece
    std::vector<std::uint32_t> m_BucketFill;   // piece by piece, by region
    std::unique_ptr<std::mutex[]> m_Locks = std::make_unique<std::mutex[]>(kLocks);
};

// The generator returns to its state after 2^32 draws (two per attempt); a placement still
// unfinished by then would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;

// The placement of mChol molecules with the generator as it stands (the composition's reseed
// done), in rounds of up to `threads` pieces; the generator is left after the last attempt when
// the rounds finish, and must not be used before.
std::unique_ptr<PlacementRounds> BeginPlacement(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                                                RandomGenerator& generator, PlacementBatch& batch, int threads,
                                                std::uint64_t attemptLimit = kPlacementAttemptLimit);
// Draws points (x value first, then y) until mChol distinct ones are set, skipping occupied ones.
// The set points and the generator's state afterwards are exactly those of drawing one point
// after the other. Throws LatticeError when attemptLimit attempts have not finished it. With a
// pool, the rounds of the placement (PlacementRounds) are shared by its threads.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, PlacementBatch& batch, WorkerPool* pool = nullptr,
                      std::uint64_t attemptLimit = kPlacementAttemptLimit);
// The same with a batch of its own, on the calling thread.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit = kPlacementAttemptLimit);
