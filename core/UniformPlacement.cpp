/*
 * Places cholesterol on occupancy bits by drawing points from a pcg64 engine whose state and
 * stream come from (seed, set, replicate). UniformPlacer keeps one engine for all its
 * compositions. Each Begin starts the composition and hands that engine to UniformRounds.
 * UniformRounds numbers its attempts from a copy of the engine taken at its start. Any range of
 * attempts can therefore be drawn by advancing a fresh copy. LeaveGenerator then moves the shared
 * engine past exactly the attempts the placement used.
 */
#include "core/UniformPlacement.h"

#include "format/PrintfFormat.h"
#include "core/SimulationError.h"

#include <limits>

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
    // Each input passes through Mix before it is combined, so a change in any one of the three
    // changes a.
    const std::uint64_t a = Mix(seed ^ Mix(set ^ Mix(replicate)));
    const std::uint64_t b = Mix(a ^ 0x5DEECE66DULL);
    const std::uint64_t c = Mix(b);
    const std::uint64_t d = Mix(c);
    // a and b make the 128-bit state, and c and d the 128-bit stream selector.
    const pcg_extras::pcg128_t state = (static_cast<pcg_extras::pcg128_t>(a) << 64) | b;
    const pcg_extras::pcg128_t stream = (static_cast<pcg_extras::pcg128_t>(c) << 64) | d;
    return pcg64(state, stream);
}

// Attempt t is the engine's draw t after the composition's start. A draw below the threshold is
// skipped, as pcg's bounded draw skips it; any other gives the point draw % points.
class UniformRounds final : public PlacementRounds {
public:
    UniformRounds(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, pcg64& engine,
                  PlacementBatch& batch, int threads)
        : PlacementRounds(mChol, bits, batch, threads, std::numeric_limits<std::uint64_t>::max()), m_Engine(engine),
          m_Start(engine), m_Ny(static_cast<std::uint64_t>(p.m_Ny)), m_Points(static_cast<std::uint64_t>(p.m_Nx) * m_Ny),
          m_Threshold((0 - m_Points) % m_Points), m_RowBits(64 * bits.WordsPerRow()) {
        Start();
    }

private:
    template <typename Sink>
    std::uint64_t DrawInto(std::uint64_t first, std::uint64_t last, Sink& sink) {
        // Each call advances its own copy of m_Start, so calls for different ranges leave each
        // other and m_Engine untouched.
        pcg64 engine = m_Start;
        engine.advance(first);
        for (std::uint64_t t = first; t < last; ++t) {
            const std::uint64_t draw = engine();
            // A skipped draw still uses up an attempt, because t advances either way.
            if (draw < m_Threshold) continue;
            const std::uint64_t point = draw % m_Points;
            // The point splits into column point / Ny and row point % Ny, and the bit is column *
            // RowBits + row. With Ny = 10 and RowBits = 64, point 23 maps to bit 2 * 64 + 3 = 131.
            const auto bit = static_cast<std::uint32_t>(point / m_Ny * m_RowBits + point % m_Ny);
            sink.Add(&bit, 1);
            // The count includes the draw that finished the placement.
            if (sink.Done()) return t + 1 - first;
        }
        return last - first;
    }
    std::uint64_t Draw(std::uint64_t first, std::uint64_t last, OneByOneSink& sink) override {
        return DrawInto(first, last, sink);
    }
    std::uint64_t Draw(std::uint64_t first, std::uint64_t last, BucketSink& sink) override {
        return DrawInto(first, last, sink);
    }
    void LeaveGenerator(std::uint64_t attempts) override {
        // Starting from m_Start and advancing by the attempts used leaves the engine right after
        // the last draw that was used, however the attempts were split.
        m_Engine = m_Start;
        m_Engine.advance(attempts);
    }
    // Not reached: without a limit on the draws, every free point comes up in the end.
    [[noreturn]] void ThrowUnplaceable(std::int32_t placed, std::int32_t toPlace) override {
        throw LatticeError(FormatPrintf("The cholesterol cannot be placed: only %d of %d molecules found a free point.",
                                        placed, toPlace));
    }

    pcg64& m_Engine;
    const pcg64 m_Start;
    std::uint64_t m_Ny, m_Points, m_Threshold, m_RowBits;
};

}  // namespace

UniformPlacer::UniformPlacer(std::uint64_t seed, std::uint64_t set, std::uint64_t replicate)
    : m_Engine(StreamOf(seed, set, replicate)) {}

std::unique_ptr<PlacementRounds> UniformPlacer::Begin(const SimulationParameters& p, double x,
                                                      PlacedComposition& placed, PlacementBatch& batch, int threads) {
    StartComposition(p, x, placed);
    // m_Engine is passed by reference, so each composition continues the stream where the one
    // before it stopped.
    return BeginUniformPlacement(p, placed.result.mChol, placed.bits, m_Engine, batch, threads);
}

std::unique_ptr<PlacementRounds> BeginUniformPlacement(const SimulationParameters& p, std::int32_t mChol,
                                                       OccupancyBits& bits, pcg64& engine, PlacementBatch& batch,
                                                       int threads) {
    batch.Reserve(bits.WordCount(), threads);
    return std::make_unique<UniformRounds>(p, mChol, bits, engine, batch, threads);
}

void PlaceCholesterolUniform(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, pcg64& engine) {
    PlacementBatch batch;
    // One thread and a local batch run every round on the calling thread.
    RunPlacement(*BeginUniformPlacement(p, mChol, bits, engine, batch, 1), nullptr);
}
