#include "core/UniformPlacement.h"

namespace {

// SplitMix64: spreads nearby inputs (set 1, 2, 3 ...) over unrelated 64-bit values, so that the
// streams do not start from related states.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

pcg64 StreamOf(std::uint64_t seed, std::uint64_t set, std::uint64_t replicate) {
    const std::uint64_t a = Mix(seed ^ Mix(set ^ Mix(replicate)));
    const std::uint64_t b = Mix(a ^ 0x5DEECE66DULL);
    const std::uint64_t c = Mix(b);
    const std::uint64_t d = Mix(c);
    const pcg_extras::pcg128_t state = (static_cast<pcg_extras::pcg128_t>(a) << 64) | b;
    const pcg_extras::pcg128_t stream = (static_cast<pcg_extras::pcg128_t>(c) << 64) | d;
    return pcg64(state, stream);
}

}  // namespace

UniformPlacer::UniformPlacer(std::uint64_t seed, std::uint64_t set, std::uint64_t replicate)
    : m_Engine(StreamOf(seed, set, replicate)) {}

void UniformPlacer::Place(const SimulationParameters& p, double x, PlacedComposition& placed, PlacementBatch&) {
    StartComposition(p, x, placed);
    PlaceCholesterolUniform(p, placed.result.mChol, placed.bits, m_Engine);
}

void PlaceCholesterolUniform(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, pcg64& engine) {
    // One draw picks a point; pcg's bounded draw rejects the few values that would favour some.
    const auto ny = static_cast<std::uint64_t>(p.m_Ny);
    const auto points = static_cast<std::uint64_t>(p.m_Nx) * ny;
    std::uint64_t* words = bits.Words();
    for (std::int32_t placed = 0; placed < mChol;) {
        const std::uint64_t point = engine(points);
        const std::uint64_t i = point / ny;
        const std::uint64_t j = point % ny;
        std::uint64_t& word = words[i * bits.WordsPerRow() + j / 64];
        const std::uint64_t mask = std::uint64_t{1} << (j % 64);
        placed += (word & mask) == 0 ? 1 : 0;
        word |= mask;
    }
}
