#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
