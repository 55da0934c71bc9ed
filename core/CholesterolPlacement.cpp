#include "core/CholesterolPlacement.h"

#include "core/HotLoops.h"
#include "core/PlacementRounds.h"
#include "format/PrintfFormat.h"
#include "core/SimulationError.h"

#include <algorithm>
#include <bit>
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
            bits[c] = landing.Bit(m_Chains[c], kOne.From(m_Chains[c]));
            m_Chains[c] = kStep.From(m_Chains[c]);
        }
    }

private:
    std::uint32_t m_Chains[kWidth];
};

// The state after n further attempts (2n draws).
std::uint32_t StateAfterCandidates(std::uint32_t state, std::uint64_t n) { return RandomGenerator::JumpOf(2 * n).From(state); }

#ifdef RAFTMERE_X86_64_V3
// The same candidates as CandidateStream, eight chains to a vector: the draws, and the landing
// tables' entries gathered for eight candidates at once.
class WideCandidateStream {
public:
    static constexpr int kWidth = CandidateStream::kWidth;

    [[gnu::target("avx2")]] explicit WideCandidateStream(std::uint32_t state) {
        alignas(32) std::uint32_t chains[kWidth];
        RandomGenerator ahead;
        ahead.Seed(state);
        for (std::uint32_t& chain : chains) {
            ahead.Next();
            chain = ahead.State();
            ahead.Next();
        }
        m_Low = _mm256_load_si256(reinterpret_cast<const __m256i*>(chains));
        m_High = _mm256_load_si256(reinterpret_cast<const __m256i*>(chains + 8));
    }
    [[gnu::target("avx2")]] void Block(const LandingTables& landing, std::uint32_t (&bits)[kWidth]) {
        m_Low = Half(landing, m_Low, bits);
        m_High = Half(landing, m_High, bits + 8);
    }

private:
    // Writes the points of eight chains' candidates; returns the chains advanced.
    [[gnu::target("avx2")]] static __m256i Half(const LandingTables& landing, __m256i chains, std::uint32_t* bits) {
        constexpr RandomGenerator::Jump kOne = RandomGenerator::JumpOf(1);
        constexpr RandomGenerator::Jump kStep = RandomGenerator::JumpOf(2 * kWidth);
        const __m256i values = _mm256_set1_epi32(RandomGenerator::kMaxValue);
        const __m256i sy = _mm256_add_epi32(_mm256_mullo_epi32(chains, _mm256_set1_epi32(static_cast<int>(kOne.multiplier))),
                                            _mm256_set1_epi32(static_cast<int>(kOne.increment)));
        const __m256i vx = _mm256_and_si256(_mm256_srli_epi32(chains, 16), values);
        const __m256i vy = _mm256_and_si256(_mm256_srli_epi32(sy, 16), values);
        const __m256i rowBit = _mm256_i32gather_epi32(reinterpret_cast<const int*>(landing.RowBits()), vx, 4);
        const __m256i column = _mm256_i32gather_epi32(reinterpret_cast<const int*>(landing.Columns()), vy, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits), _mm256_add_epi32(rowBit, column));
        return _mm256_add_epi32(_mm256_mullo_epi32(chains, _mm256_set1_epi32(static_cast<int>(kStep.multiplier))),
                                _mm256_set1_epi32(static_cast<int>(kStep.increment)));
    }

    __m256i m_Low, m_High;
};
#endif

// The candidates of n attempts from state `start` to the sink; returns how many attempts were
// drawn, fewer when the sink said it was done.
template <typename Stream, typename Sink>
std::uint64_t DrawCandidatesInto(const LandingTables& landing, std::uint32_t start, std::uint64_t n, Sink& sink) {
    constexpr int kWidth = CandidateStream::kWidth;
    std::uint32_t candidates[kWidth];
    Stream stream(start);
    for (std::uint64_t t = 0; t < n; t += kWidth) {
        stream.Block(landing, candidates);
        const int taken = sink.Add(candidates, static_cast<int>(std::min<std::uint64_t>(kWidth, n - t)));
        if (sink.Done()) return t + static_cast<std::uint64_t>(taken);
    }
    return n;
}

// The placement's inner loops, for either sink: with wide vectors where the processor has them.
template <typename Sink>
[[gnu::flatten]] std::uint64_t DrawCandidatesPortably(const LandingTables& landing, std::uint32_t start,
                                                      std::uint64_t n, Sink& sink) {
    return DrawCandidatesInto<CandidateStream>(landing, start, n, sink);
}
#ifdef RAFTMERE_X86_64_V3
template <typename Sink>
[[gnu::target("arch=x86-64-v3"), gnu::flatten]] std::uint64_t DrawCandidatesWide(const LandingTables& landing,
                                                                                  std::uint32_t start, std::uint64_t n,
                                                                                  Sink& sink) {
    return DrawCandidatesInto<WideCandidateStream>(landing, start, n, sink);
}
#endif
template <typename Sink>
std::uint64_t DrawCandidates(const LandingTables& landing, std::uint32_t start, std::uint64_t n, Sink& sink) {
#ifdef RAFTMERE_X86_64_V3
    if (ProcessorIsX86_64_V3()) return DrawCandidatesWide(landing, start, n, sink);
#endif
    return DrawCandidatesPortably(landing, start, n, sink);
}

// The 15-bit generator's placement: attempt t draws the x value, then the y value, of candidate
// t, from the state 2t draws after the composition's start.
class OriginalRounds final : public PlacementRounds {
public:
    OriginalRounds(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, RandomGenerator& generator,
                   PlacementBatch& batch, int threads, std::uint64_t attemptLimit)
        : PlacementRounds(mChol, bits, batch, threads, attemptLimit), m_Parameters(p), m_Generator(generator),
          m_Start(generator.State()), m_AttemptLimit(attemptLimit), m_Landing(Prepared(batch.Landing(), p, bits)) {
        Start();
    }

private:
    static const LandingTables& Prepared(LandingTables& landing, const SimulationParameters& p,
                                         const OccupancyBits& bits) {
        landing.Prepare(p, bits);
        return landing;
    }

    std::uint64_t Draw(std::uint64_t first, std::uint64_t last, OneByOneSink& sink) override {
        return DrawCandidates(m_Landing, StateAfterCandidates(m_Start, first), last - first, sink);
    }
    std::uint64_t Draw(std::uint64_t first, std::uint64_t last, BucketSink& sink) override {
        return DrawCandidates(m_Landing, StateAfterCandidates(m_Start, first), last - first, sink);
    }
    void LeaveGenerator(std::uint64_t attempts) override { m_Generator.Seed(StateAfterCandidates(m_Start, attempts)); }
    [[noreturn]] void ThrowUnplaceable(std::int32_t placed, std::int32_t toPlace) override {
        throw LatticeError(FormatPrintf(
            "The cholesterol cannot be placed: after %llu random draws only %d of %d molecules "
            "found a free point on the %d x %d lattice, and the generator would only repeat those "
            "draws. Choose a smaller cholesterol mole fraction.",
            static_cast<unsigned long long>(2 * m_AttemptLimit), placed, toPlace, m_Parameters.m_Nx,
            m_Parameters.m_Ny));
    }

    const SimulationParameters& m_Parameters;
    RandomGenerator& m_Generator;
    std::uint32_t m_Start;
    std::uint64_t m_AttemptLimit;
    const LandingTables& m_Landing;
};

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

std::uint64_t PlacementBatch::SmallestPiece(std::size_t words) const {
    if (m_SmallestPiece != 0) return m_SmallestPiece;
    return ByRegions(words) ? 16 * static_cast<std::uint64_t>(RegionCount(words)) : kCachedSmallestPiece;
}

std::size_t PlacementBatch::BucketCapacity(std::size_t words, int pieces) const {
    const std::size_t regions = RegionCount(words);
    const std::size_t bytes = ByRegions(words) ? kBudgetBytes / static_cast<std::size_t>(std::max(pieces, 1))
                                               : kCachedPieceBytes;
    const std::size_t withinBudget = std::clamp<std::size_t>(bytes / sizeof(std::uint16_t) / regions, 1, m_LargestBucket);
    return std::bit_floor(withinBudget);  // so that a bucket's place is a shift away
}

void PlacementBatch::Reserve(std::size_t words, int pieces) {
    pieces = std::max(pieces, 1);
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

std::unique_ptr<PlacementRounds> BeginPlacement(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                                                RandomGenerator& generator, PlacementBatch& batch, int threads,
                                                std::uint64_t attemptLimit) {
    batch.Reserve(bits.WordCount(), threads);
    return std::make_unique<OriginalRounds>(p, mChol, bits, generator, batch, threads, attemptLimit);
}

void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, PlacementBatch& batch, WorkerPool* pool, std::uint64_t attemptLimit) {
    const int threads = pool != nullptr ? pool->ThreadCount() : 1;
    RunPlacement(*BeginPlacement(p, mChol, bits, generator, batch, threads, attemptLimit), pool);
}

void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit) {
    PlacementBatch batch;
    PlaceCholesterol(p, mChol, bits, generator, batch, nullptr, attemptLimit);
}
