#pragma once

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

// Sets the bit; 1 when it was clear, 0 when the point was taken already.
inline std::int32_t SetIfFree(std::uint64_t* words, std::uint32_t bit) {
    std::uint64_t& word = words[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    const std::int32_t free = (word & mask) == 0 ? 1 : 0;
    word |= mask;
    return free;
}
