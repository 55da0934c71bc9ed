#include "CholesterolPlacement.h"

#include "PrintfFormat.h"
#include "SimulationError.h"

#include <array>
#include <cstring>

// The draws never depend on what they find, so a batch of candidate points is drawn ahead,
// in several interleaved chains of the generator so that the draws need not wait for one
// another, and their words are fetched together. The candidates are then taken in order,
// exactly as one by one, and the generator is left at the state after the last one taken.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit) {
    constexpr int kChains = 8;
    constexpr int kBatch = 64;  // candidates, two draws each
    constexpr RandomGenerator::Jump kChainStep = RandomGenerator::JumpOf(kChains);
    constexpr std::uint32_t kMax = RandomGenerator::kMaxValue;
    const auto spanX = static_cast<std::uint32_t>(p.m_Nx - 1);
    const auto spanY = static_cast<std::uint32_t>(p.m_Ny - 1);
    std::uint64_t* words = bits.Words();
    std::uint32_t states[2 * kBatch];
    std::uint64_t candidates[kBatch];
    std::int32_t placed = 0;
    std::uint64_t attempts = 0;
    while (placed < mChol) {
        RandomGenerator ahead = generator;
        std::uint32_t chains[kChains];
        for (int c = 0; c < kChains; ++c) {
            ahead.Next();
            chains[c] = ahead.State();
        }
        for (int n = 0; n < 2 * kBatch; n += kChains) {
            for (int c = 0; c < kChains; ++c) {
                states[n + c] = chains[c];
                chains[c] = chains[c] * kChainStep.multiplier + kChainStep.increment;
            }
        }
        for (int b = 0; b < kBatch; ++b) {
            // Both factors are at least 0, so unsigned division gives the same truncated quotient.
            const std::uint32_t i = static_cast<std::uint32_t>(RandomGenerator::ValueOf(states[2 * b])) * spanX / kMax;
            const std::uint32_t j = static_cast<std::uint32_t>(RandomGenerator::ValueOf(states[2 * b + 1])) * spanY / kMax;
            candidates[b] = bits.BitIndex(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
            __builtin_prefetch(words + (candidates[b] >> 6));
        }
        for (int b = 0; b < kBatch; ++b) {
            if (++attempts > attemptLimit) {
                throw LatticeError(FormatPrintf(
                    "The cholesterol cannot be placed: after %llu random draws only %d of %d molecules "
                    "found a free point on the %d x %d lattice, and the generator would only repeat those "
                    "draws. Choose a smaller cholesterol mole fraction.",
                    static_cast<unsigned long long>(2 * attemptLimit), placed, mChol, p.m_Nx, p.m_Ny));
            }
            std::uint64_t& word = words[candidates[b] >> 6];
            const std::uint64_t mask = std::uint64_t{1} << (candidates[b] & 63);
            placed += (word & mask) == 0 ? 1 : 0;
            word |= mask;
            if (placed == mChol) {
                generator.Seed(states[2 * b + 1]);
                return;
            }
        }
        generator.Seed(states[2 * kBatch - 1]);
    }
}

void WriteCholesterolRows(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice) {
    static const auto kSpread = [] {
        std::array<std::uint64_t, 256> table{};
        for (int v = 0; v < 256; ++v) {
            for (int b = 0; b < 8; ++b) table[v] |= static_cast<std::uint64_t>((v >> b) & 1) << (8 * b);
        }
        return table;
    }();
    const std::int32_t ny = p.m_Ny;
    for (std::int32_t x = 0; x < p.m_Nx; ++x) {
        const std::uint64_t* row = bits.Row(x);
        std::uint8_t* out = lattice.m_ppChol[x];
        std::int32_t y = 0;
        for (; y + 64 <= ny; y += 64) {
            const std::uint64_t word = row[y / 64];
            for (int b = 0; b < 8; ++b) std::memcpy(out + y + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
        }
        if (y < ny) {
            std::uint8_t tail[64];
            const std::uint64_t word = row[y / 64];
            for (int b = 0; b < 8; ++b) std::memcpy(tail + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
            std::memcpy(out + y, tail, static_cast<std::size_t>(ny - y));
        }
    }
}
