#include "core/CholesterolPlacement.h"

#include "core/HotLoops.h"
#include "core/PlacementRounds.h"
#include "format/PrintfFormat.h"
#include "core/SimulationError.h"

#include <algorithm>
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
    void Block(const Landing& landing, std::uint32_t (&bits)[kWidth]) {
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
// The same candidates as CandidateStream, eight chains to a vector: the draws and where they land,
// for eight candidates at once.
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
    [[gnu::target("avx2")]] void Block(const Landing& landing, std::uint32_t (&bits)[kWidth]) {
        m_Low = Half(landing, m_Low, bits);
        m_High = Half(landing, m_High, bits + 8);
    }

private:
    // Landing::DivideByMaxValue in each lane.
    [[gnu::target("avx2")]] static __m256i DivideByMaxValue(__m256i a) {
        const __m256i one = _mm256_set1_epi32(1);
        const __m256i nearly = _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(a, _mm256_srli_epi32(a, 15)), one), 15);
        return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(a, nearly), one), 15);
    }
    // Writes the points of eight chains' candidates; returns the chains advanced.
    [[gnu::target("avx2")]] static __m256i Half(const Landing& landing, __m256i chains, std::uint32_t* bits) {
        constexpr RandomGenerator::Jump kOne = RandomGenerator::JumpOf(1);
        constexpr RandomGenerator::Jump kStep = RandomGenerator::JumpOf(2 * kWidth);
        const __m256i values = _mm256_set1_epi32(RandomGenerator::kMaxValue);
        const __m256i sy = _mm256_add_epi32(_mm256_mullo_epi32(chains, _mm256_set1_epi32(static_cast<int>(kOne.multiplier))),
                                            _mm256_set1_epi32(static_cast<int>(kOne.increment)));
        const __m256i vx = _mm256_and_si256(_mm256_srli_epi32(chains, 16), values);
        const __m256i vy = _mm256_and_si256(_mm256_srli_epi32(sy, 16), values);
        const __m256i row = DivideByMaxValue(_mm256_mullo_epi32(vx, _mm256_set1_epi32(static_cast<int>(landing.SpanX()))));
        const __m256i column =
            DivideByMaxValue(_mm256_mullo_epi32(vy, _mm256_set1_epi32(static_cast<int>(landing.SpanY()))));
        const __m256i rowBit = _mm256_mullo_epi32(row, _mm256_set1_epi32(static_cast<int>(landing.RowBits())));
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
std::uint64_t DrawCandidatesInto(const Landing& landing, std::uint32_t start, std::uint64_t n, Sink& sink) {
    constexpr int kWidth = CandidateStream::kWidth;
    // A block ahead of the one the sink takes, so that the sink can fetch its words meanwhile.
    std::uint32_t blocks[2][kWidth];
    Stream stream(start);
    stream.Block(landing, blocks[0]);
    int current = 0;
    for (std::uint64_t t = 0; t < n; t += kWidth) {
        stream.Block(landing, blocks[current ^ 1]);
        sink.Prefetch(blocks[current ^ 1]);
        const int taken = sink.Add(blocks[current], static_cast<int>(std::min<std::uint64_t>(kWidth, n - t)));
        if (sink.Done()) return t + static_cast<std::uint64_t>(taken);
        current ^= 1;
    }
    return n;
}

// The placement's inner loops, for either sink: with wide vectors where the processor has them.
template <typename Sink>
[[gnu::flatten]] std::uint64_t DrawCandidatesPortably(const Landing& landing, std::uint32_t start,
                                                      std::uint64_t n, Sink& sink) {
    return DrawCandidatesInto<CandidateStream>(landing, start, n, sink);
}
#ifdef RAFTMERE_X86_64_V3
template <typename Sink>
[[gnu::target("arch=x86-64-v3"), gnu::flatten]] std::uint64_t DrawCandidatesWide(const Landing& landing,
                                                                                  std::uint32_t start, std::uint64_t n,
                                                                                  Sink& sink) {
    return DrawCandidatesInto<WideCandidateStream>(landing, start, n, sink);
}
#endif
template <typename Sink>
std::uint64_t DrawCandidates(const Landing& landing, std::uint32_t start, std::uint64_t n, Sink& sink) {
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
          m_Start(generator.State()), m_AttemptLimit(attemptLimit), m_Landing(p, bits) {
        Start();
    }

private:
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
    const Landing m_Landing;
};

}  // namespace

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
