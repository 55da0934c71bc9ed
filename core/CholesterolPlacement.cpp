#include "core/CholesterolPlacement.h"

#include "format/PrintfFormat.h"
#include "core/SimulationError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Candidates in order, drawn in interleaved chains of the generator so that the draws need not
// wait for one another. Each call of Block gives the next kWidth candidates.
class CandidateStream {
public:
    static constexpr int kWidth = 16;

    explicit CandidateStream(std::uint32_t state) {
        RandomGenerator ahead;
        ahead.Seed(state);
        for (int c = 0; c < kWidth; ++c) {
            ahead.Next();
            m_Chains[c] = ahead.State();  // state after the x value of candidate c
            ahead.Next();
        }
    }
    // The points (as bit indices) of the next kWidth candidates.
    void Block(const LandingTables& landing, std::uint32_t (&bits)[kWidth]) {
        constexpr RandomGenerator::Jump kOne = RandomGenerator::JumpOf(1);
        constexpr RandomGenerator::Jump kStep = RandomGenerator::JumpOf(2 * kWidth);
        for (int c = 0; c < kWidth; ++c) {
            bits[c] = landing.Bit(m_Chains[c], m_Chains[c] * kOne.multiplier + kOne.increment);
            m_Chains[c] = m_Chains[c] * kStep.multiplier + kStep.increment;
        }
    }

private:
    std::uint32_t m_Chains[kWidth];
};

// The state after 2n further draws.
std::uint32_t StateAfterCandidates(std::uint32_t state, std::uint64_t n) {
    // Square-and-multiply on the affine map state -> a * state + c.
    std::uint32_t a = RandomGenerator::kMultiplier;
    std::uint32_t c = RandomGenerator::kIncrement;
    for (std::uint64_t draws = 2 * n; draws != 0; draws >>= 1) {
        if (draws & 1) state = state * a + c;
        c = c * a + c;
        a = a * a;
    }
    return state;
}

[[noreturn]] void ThrowUnplaceable(const SimulationParameters& p, std::uint64_t attemptLimit, std::int32_t placed,
                                   std::int32_t mChol) {
    throw LatticeError(FormatPrintf(
        "The cholesterol cannot be placed: after %llu random draws only %d of %d molecules "
        "found a free point on the %d x %d lattice, and the generator would only repeat those "
        "draws. Choose a smaller cholesterol mole fraction.",
        static_cast<unsigned long long>(2 * attemptLimit), placed, mChol, p.m_Nx, p.m_Ny));
}

// Sets the bit; 1 when it was clear, 0 when the point was taken already.
inline std::int32_t SetIfFree(std::uint64_t* words, std::uint32_t bit) {
    std::uint64_t& word = words[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    const std::int32_t free = (word & mask) == 0 ? 1 : 0;
    word |= mask;
    return free;
}

// Progress of one placement.
struct Placing {
    std::int32_t placed = 0;
    std::uint64_t attempts = 0;
};

// Candidates one after the other, each probing the bits at once, until mChol are placed.
void PlaceOneByOne(const SimulationParameters& p, std::int32_t mChol, const LandingTables& landing,
                   OccupancyBits& bits, RandomGenerator& generator, std::uint64_t attemptLimit, Placing& progress) {
    constexpr int kWidth = CandidateStream::kWidth;
    std::uint64_t* words = bits.Words();
    std::uint32_t candidates[kWidth];
    const std::uint32_t start = generator.State();
    const std::uint64_t attemptsBefore = progress.attempts;
    // The generator is left after the y value of the last candidate drawn.
    const auto leaveGenerator = [&] { generator.Seed(StateAfterCandidates(start, progress.attempts - attemptsBefore)); };
    CandidateStream stream(start);
    while (progress.placed < mChol) {
        stream.Block(landing, candidates);
        const int width = static_cast<int>(std::min<std::uint64_t>(kWidth, attemptLimit - progress.attempts));
        if (width == kWidth && mChol - progress.placed >= kWidth) {
            // The block cannot place the last molecule before its end.
            for (int c = 0; c < kWidth; ++c) {
                progress.placed += SetIfFree(words, candidates[c]);
            }
            progress.attempts += kWidth;
            continue;
        }
        for (int c = 0; c < width; ++c) {
            progress.placed += SetIfFree(words, candidates[c]);
            ++progress.attempts;
            if (progress.placed == mChol) {
                leaveGenerator();
                return;
            }
        }
        if (width < kWidth) {
            leaveGenerator();
            ThrowUnplaceable(p, attemptLimit, progress.placed, mChol);
        }
    }
    leaveGenerator();
}

// Sets the points of bucket entries [first, last), bits of the region whose words begin at
// words, that are free; returns how many it set.
std::int32_t Probe(std::uint64_t* words, const std::uint16_t* first, const std::uint16_t* last) {
    std::int32_t set = 0;
    for (const std::uint16_t* e = first; e != last; ++e) set += SetIfFree(words, *e);
    return set;
}

// A batch of n candidates, no more than are still to be placed, so that the batch cannot pass
// the last molecule: every one of its candidates is drawn, whatever it finds, and the points it
// sets are the free points among its candidates, in whatever order they are probed. So each
// candidate goes into the bucket of its region, and a full bucket is probed at once, its
// region coming into cache for all of its entries together. Returns how many points it set.
std::int32_t PlaceBatch(const LandingTables& landing, OccupancyBits& bits, PlacementBatch& batch, std::uint32_t state,
                        std::uint64_t n) {
    const int shift = batch.RegionShift();
    const std::size_t regions = batch.RegionCount(bits.WordCount());
    const std::size_t capacity = batch.BucketCapacity(regions);
    const std::size_t regionWords = (std::size_t{1} << shift) / 64;
    const std::uint32_t withinRegion = (std::uint32_t{1} << shift) - 1;
    batch.Reserve(bits.WordCount());
    std::vector<std::uint16_t>& buckets = batch.Buckets();
    std::vector<std::uint16_t*>& ends = batch.BucketEnds();
    for (std::size_t r = 0; r < regions; ++r) ends[r] = buckets.data() + r * capacity;

    std::uint64_t* words = bits.Words();
    std::int32_t set = 0;
    std::uint32_t candidates[CandidateStream::kWidth];
    CandidateStream stream(state);
    for (std::uint64_t first = 0; first < n; first += CandidateStream::kWidth) {
        stream.Block(landing, candidates);
        const int width = static_cast<int>(std::min<std::uint64_t>(CandidateStream::kWidth, n - first));
        for (int c = 0; c < width; ++c) {
            const std::uint32_t bit = candidates[c];
            const std::size_t r = bit >> shift;
            std::uint16_t*& end = ends[r];
            *end++ = static_cast<std::uint16_t>(bit & withinRegion);
            std::uint16_t* const begin = buckets.data() + r * capacity;
            if (end == begin + capacity) {
                set += Probe(words + r * regionWords, begin, end);
                end = begin;
            }
        }
    }
    for (std::size_t r = 0; r < regions; ++r) {
        set += Probe(words + r * regionWords, buckets.data() + r * capacity, ends[r]);
    }
    return set;
}

}  // namespace

void LandingTables::Prepare(const SimulationParameters& p, const OccupancyBits& bits) {
    if (p.m_Nx == m_Nx && p.m_Ny == m_Ny && bits.WordsPerRow() == m_WordsPerRow) return;
    m_Nx = m_Ny = 0;  // not built, should the allocation fail
    constexpr std::uint32_t kMax = RandomGenerator::kMaxValue;
    m_RowBit.resize(std::size_t{kMax} + 1);
    m_Column.resize(std::size_t{kMax} + 1);
    const auto spanX = static_cast<std::uint32_t>(p.m_Nx - 1);
    const auto spanY = static_cast<std::uint32_t>(p.m_Ny - 1);
    const auto rowBits = static_cast<std::uint32_t>(64 * bits.WordsPerRow());
    for (std::uint32_t v = 0; v <= kMax; ++v) {
        m_RowBit[v] = v * spanX / kMax * rowBits;
        m_Column[v] = v * spanY / kMax;
    }
    m_Nx = p.m_Nx;
    m_Ny = p.m_Ny;
    m_WordsPerRow = bits.WordsPerRow();
}

void PlacementBatch::Reserve(std::size_t words) {
    if (words == 0 || words * 64 <= m_OneByOneBits) return;
    const std::size_t regions = RegionCount(words);
    const std::size_t size = regions * BucketCapacity(regions);
    if (m_Buckets.size() < size) m_Buckets.resize(size);
    m_BucketEnds.resize(regions);
}

void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, PlacementBatch& batch, std::uint64_t attemptLimit) {
    if (mChol <= 0) return;
    batch.Landing().Prepare(p, bits);
    const LandingTables& landing = batch.Landing();
    Placing progress;
    if (bits.WordCount() * 64 > batch.OneByOneBits()) {
        const std::uint64_t regions = batch.RegionCount(bits.WordCount());
        // Once a batch would bring a region into cache for only a few candidates, the last ones
        // go one by one.
        const std::uint64_t smallest = 16 * regions;
        for (;;) {
            const std::uint64_t remaining = static_cast<std::uint64_t>(mChol - progress.placed);
            const std::uint64_t n = std::min(remaining, attemptLimit - progress.attempts);
            if (n < smallest) break;
            progress.placed += PlaceBatch(landing, bits, batch, generator.State(), n);
            progress.attempts += n;
            generator.Seed(StateAfterCandidates(generator.State(), n));
        }
    }
    PlaceOneByOne(p, mChol, landing, bits, generator, attemptLimit, progress);
}

void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit) {
    PlacementBatch batch;
    PlaceCholesterol(p, mChol, bits, generator, batch, attemptLimit);
}

void ExpandCholesterolRow(const SimulationParameters& p, std::int32_t halo, const OccupancyBits& bits,
                          std::int32_t x, std::uint8_t* row) {
    static const auto kSpread = [] {
        std::array<std::uint64_t, 256> table{};
        for (int v = 0; v < 256; ++v) {
            for (int b = 0; b < 8; ++b) table[v] |= static_cast<std::uint64_t>((v >> b) & 1) << (8 * b);
        }
        return table;
    }();
    const std::int32_t ny = p.m_Ny;
    const bool xBand = x >= p.m_Nx;
    const std::uint64_t* source = bits.Row(xBand ? x - p.m_Nx : x);
    std::int32_t y = 0;
    for (; y + 64 <= ny; y += 64) {
        const std::uint64_t word = source[y / 64];
        for (int b = 0; b < 8; ++b) std::memcpy(row + y + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
    }
    if (y < ny) {
        std::uint8_t tail[64];
        const std::uint64_t word = source[y / 64];
        for (int b = 0; b < 8; ++b) std::memcpy(tail + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
        std::memcpy(row + y, tail, static_cast<std::size_t>(ny - y));
    }
    if (xBand) {
        std::memset(row + ny, 0, static_cast<std::size_t>(halo));
        return;
    }
    // The y band repeats the row, periodically when the halo is wider than Ny.
    for (std::int32_t done = 0; done < halo;) {
        const std::int32_t chunk = std::min(halo - done, ny);
        std::memcpy(row + ny + done, row + done, static_cast<std::size_t>(chunk));
        done += chunk;
    }
}
