#include "CholesterolPlacement.h"

#include "PrintfFormat.h"
#include "SimulationError.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// Where each random value lands: the x value picks a row of words, the y value a bit in it.
// (value * (N - 1)) / 32767 is the same for every draw of the value, so it is worked out once.
struct LandingTables {
    std::vector<std::uint32_t> rowWord;  // first word of row i, by x value
    std::vector<std::uint32_t> column;   // j, by y value
    LandingTables(const SimulationParameters& p, const OccupancyBits& bits) : rowWord(32768), column(32768) {
        constexpr std::uint32_t kMax = RandomGenerator::kMaxValue;
        const auto spanX = static_cast<std::uint32_t>(p.m_Nx - 1);
        const auto spanY = static_cast<std::uint32_t>(p.m_Ny - 1);
        for (std::uint32_t v = 0; v <= kMax; ++v) {
            rowWord[v] = static_cast<std::uint32_t>(bits.WordsPerRow() * (v * spanX / kMax));
            column[v] = v * spanY / kMax;
        }
    }
};

}  // namespace

// The draws never depend on what they find, so a batch of candidate points is drawn ahead, in
// several interleaved chains of the generator so that the draws need not wait for one another.
// The candidates are then taken in order, exactly as one by one, and the generator is left at
// the state after the last one taken.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit) {
    constexpr int kChains = 8;
    constexpr int kBatch = 64;  // candidates, two draws each
    constexpr RandomGenerator::Jump kChainStep = RandomGenerator::JumpOf(kChains);
    if (mChol <= 0) return;
    const LandingTables landing(p, bits);
    std::uint64_t* words = bits.Words();
    std::uint32_t states[2 * kBatch];
    std::uint32_t candidateWords[kBatch];
    std::uint8_t candidateBits[kBatch];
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
            const std::uint32_t j = landing.column[RandomGenerator::ValueOf(states[2 * b + 1])];
            candidateWords[b] = landing.rowWord[RandomGenerator::ValueOf(states[2 * b])] + j / 64;
            candidateBits[b] = static_cast<std::uint8_t>(j % 64);
        }
        for (int b = 0; b < kBatch; ++b) {
            if (++attempts > attemptLimit) {
                throw LatticeError(FormatPrintf(
                    "The cholesterol cannot be placed: after %llu random draws only %d of %d molecules "
                    "found a free point on the %d x %d lattice, and the generator would only repeat those "
                    "draws. Choose a smaller cholesterol mole fraction.",
                    static_cast<unsigned long long>(2 * attemptLimit), placed, mChol, p.m_Nx, p.m_Ny));
            }
            std::uint64_t& word = words[candidateWords[b]];
            const std::uint64_t mask = std::uint64_t{1} << candidateBits[b];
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
