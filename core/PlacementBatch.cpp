/*
 * Sizes the placement's scratch: the fewest attempts a piece of a round may have and the entries
 * per bucket. Reserve allocates the buckets and keeps them until the word count or the number of
 * pieces changes.
 */
#include "core/PlacementBatch.h"

#include <algorithm>
#include <bit>

std::uint64_t PlacementBatch::SmallestPiece(std::size_t words) const {
    if (m_SmallestPiece != 0) return m_SmallestPiece;
    // When going by regions, a piece has at least 16 attempts per region, so on average each
    // region's bucket gets 16 candidates.
    return ByRegions(words) ? 16 * static_cast<std::uint64_t>(RegionCount(words)) : kCachedSmallestPiece;
}

std::size_t PlacementBatch::BucketCapacity(std::size_t words, int pieces) const {
    const std::size_t regions = RegionCount(words);
    const std::size_t bytes = ByRegions(words) ? kBudgetBytes / static_cast<std::size_t>(std::max(pieces, 1))
                                               : kCachedPieceBytes;
    // The budget is split over the pieces, then over the regions, in 4-byte entries, and clamped
    // to between 1 and m_LargestBucket. For example, 64 MiB over 4 pieces and 128 regions gives
    // 32768 entries.
    const std::size_t withinBudget = std::clamp<std::size_t>(bytes / sizeof(std::uint32_t) / regions, 1, m_LargestBucket);
    return std::bit_floor(withinBudget);  // so that a bucket's place is a shift away
}

void PlacementBatch::Reserve(std::size_t words, int pieces) {
    pieces = std::max(pieces, 1);
    // A repeated call with the same words and pieces keeps the buckets as they are. Zero words
    // reserves nothing.
    if (words == 0 || (words == m_Words && pieces == m_Pieces)) return;
    m_Words = m_Pieces = 0;  // not reserved, should the allocation fail
    m_Regions = RegionCount(words);
    m_Capacity = BucketCapacity(words, pieces);
    m_PieceEntries = m_Regions * m_Capacity;
    m_Buckets.resize(static_cast<std::size_t>(pieces) * m_PieceEntries);
    m_BucketFill.resize(static_cast<std::size_t>(pieces) * m_Regions);
    m_Words = words;
    m_Pieces = pieces;
}
