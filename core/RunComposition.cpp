#include "RunComposition.h"

#include "CompositionScan.h"
#include "PrintfFormat.h"
#include "SimulationError.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// The generator returns to its state after 2^32 draws; a placement still unfinished by then
// would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;  // two draws each

// Occupancy of the real points as bits, one row of words per x: small enough to stay in the
// core's cache while the placement probes it at random.
class OccupancyBits {
public:
    void Reset(std::int32_t nx, std::int32_t ny) {
        m_WordsPerRow = (static_cast<std::size_t>(ny) + 63) / 64;
        m_Words.assign(m_WordsPerRow * static_cast<std::size_t>(nx), 0);
    }
    std::uint64_t BitIndex(std::int32_t i, std::int32_t j) const {
        return static_cast<std::uint64_t>(i) * m_WordsPerRow * 64 + static_cast<std::uint64_t>(j);
    }
    std::uint64_t* Words() { return m_Words.data(); }
    const std::uint64_t* Row(std::int32_t i) const { return m_Words.data() + static_cast<std::size_t>(i) * m_WordsPerRow; }

private:
    std::size_t m_WordsPerRow = 0;
    std::vector<std::uint64_t> m_Words;
};

// The draws never depend on what they find, so a batch of candidate points is drawn ahead,
// in several interleaved chains of the generator so that the draws need not wait for one
// another, and their words are fetched together. The candidates are then taken in order,
// exactly as one by one, and the generator is left at the state after the last one taken.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator) {
    constexpr int kChains = 8;
    constexpr int kBatch = 64;  // candidates, two draws each
    constexpr RandomGenerator::Jump kChainStep = RandomGenerator::JumpOf(kChains);
    const std::int32_t spanX = p.m_Nx - 1;
    const std::int32_t spanY = p.m_Ny - 1;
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
            const std::int32_t i = (RandomGenerator::ValueOf(states[2 * b]) * spanX) / RandomGenerator::kMaxValue;
            const std::int32_t j = (RandomGenerator::ValueOf(states[2 * b + 1]) * spanY) / RandomGenerator::kMaxValue;
            candidates[b] = bits.BitIndex(i, j);
            __builtin_prefetch(words + (candidates[b] >> 6), 1);
        }
        for (int b = 0; b < kBatch; ++b) {
            if (++attempts > kPlacementAttemptLimit) {
                throw LatticeError(FormatPrintf(
                    "The cholesterol cannot be placed: after 4294967296 random draws only %d of %d molecules "
                    "found a free point on the %d x %d lattice, and the generator would only repeat those "
                    "draws. Choose a smaller cholesterol mole fraction.",
                    placed, mChol, p.m_Nx, p.m_Ny));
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

// Writes every real point of the cholesterol grid from the occupancy bits.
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

// The y band repeats the lattice along y (periodically when the halo is wider than Ny), the x
// band repeats the first H rows; the corner is clear.
void CopyHalo(const SimulationParameters& p, Lattice& lattice) {
    const std::int32_t nx = p.m_Nx;
    const std::int32_t ny = p.m_Ny;
    const std::int32_t halo = lattice.m_Halo;
    std::uint8_t** chol = lattice.m_ppChol;
    for (std::int32_t x = 0; x < nx; ++x) {
        std::uint8_t* row = chol[x];
        for (std::int32_t done = 0; done < halo;) {
            const std::int32_t chunk = halo - done < ny ? halo - done : ny;
            std::memcpy(row + ny + done, row + done, static_cast<std::size_t>(chunk));
            done += chunk;
        }
    }
    for (std::int32_t x = 0; x < halo; ++x) {
        std::memcpy(chol[nx + x], chol[x], static_cast<std::size_t>(ny));
        std::memset(chol[nx + x] + ny, 0, static_cast<std::size_t>(halo));
    }
}

}  // namespace

std::int32_t CholesterolCount(std::int32_t n, double x) {
    return static_cast<std::int32_t>(static_cast<double>(n) * x / (2.0 - x) + 0.5);
}

RunResult RunComposition(const SimulationParameters& p, double x, Lattice& lattice, RandomGenerator& generator) {
    const std::int32_t n = LatticePointCount(p);

    RunResult r;
    r.Xc = x;
    r.mChol = CholesterolCount(n, x);
    r.mDPPC = (n - r.mChol) / 2;

    generator.Seed(static_cast<std::uint32_t>(generator.Next()));
    thread_local OccupancyBits bits;
    bits.Reset(p.m_Nx, p.m_Ny);
    PlaceCholesterol(p, r.mChol, bits, generator);
    // Every byte of the grid is written below, so it needs no clearing first.
    WriteCholesterolRows(p, bits, lattice);
    CopyHalo(p, lattice);

    const LoCounts counts = MarkLoWindows(p, lattice);
    r.nLo = counts.nLo;
    r.mLoChol = counts.mLoChol;

    const std::int32_t m = r.mChol + r.mDPPC;
    r.mLoDPPC = (r.nLo - r.mLoChol) / 2;
    r.mLdDPPC = r.mDPPC - r.mLoDPPC;
    r.mLdChol = r.mChol - r.mLoChol;
    r.mXLo = static_cast<double>(r.mLoDPPC + r.mLoChol) / static_cast<double>(m) * 100.0;
    r.AveMolVol = (static_cast<double>(r.mLdDPPC) * p.m_VLdDPPC + static_cast<double>(r.mLoDPPC) * p.m_VLoDPPC +
                   static_cast<double>(r.mLdChol) * p.m_VLdChol + static_cast<double>(r.mLoChol) * p.m_VLoChol) /
                  static_cast<double>(m);
    return r;
}
