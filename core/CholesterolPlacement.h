#pragma once

#include "core/OccupancyBits.h"
#include "core/PlacementBatch.h"
#include "core/RandomGenerator.h"
#include "core/SimulationParameters.h"

#include <cstdint>
#include <memory>

class PlacementRounds;
class WorkerPool;

// Where a candidate lands in occupancy bits of one shape: its x value v picks row
// v * (Nx - 1) / 32767, its y value the column v * (Ny - 1) / 32767. Bit indices fit 32 bits: a
// lattice has fewer than 2^31 points, and rows are padded to 64 bits.
class Landing {
public:
    Landing(const SimulationParameters& p, const OccupancyBits& bits)
        : m_SpanX(static_cast<std::uint32_t>(p.m_Nx - 1)), m_SpanY(static_cast<std::uint32_t>(p.m_Ny - 1)),
          m_RowBits(static_cast<std::uint32_t>(64 * bits.WordsPerRow())) {}
    // The bit of the candidate whose x value came with state sx and y value with sy.
    std::uint32_t Bit(std::uint32_t sx, std::uint32_t sy) const {
        const auto vx = static_cast<std::uint32_t>(RandomGenerator::ValueOf(sx));
        const auto vy = static_cast<std::uint32_t>(RandomGenerator::ValueOf(sy));
        return vx * m_SpanX / kMaxValue * m_RowBits + vy * m_SpanY / kMaxValue;
    }
    std::uint32_t SpanX() const { return m_SpanX; }
    std::uint32_t SpanY() const { return m_SpanY; }
    std::uint32_t RowBits() const { return m_RowBits; }

    // a / 32767 by adds and shifts, for vector lanes that have no division: exact for every
    // a <= 32767 * 65538, a value times the longest span. The first step is a / 32767 or one less;
    // the second corrects it, as a / 32767 = (a + a / 32767) / 32768.
    static constexpr std::uint32_t DivideByMaxValue(std::uint32_t a) {
        const std::uint32_t nearly = (a + (a >> 15) + 1) >> 15;
        return (a + nearly + 1) >> 15;
    }

private:
    static constexpr std::uint32_t kMaxValue = RandomGenerator::kMaxValue;
    std::uint32_t m_SpanX, m_SpanY, m_RowBits;
};


// The generator returns to its state after 2^32 draws (two per attempt); a placement still
// unfinished by then would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;

// The placement of mChol molecules with the generator as it stands (the composition's reseed
// done), in rounds of up to `threads` pieces; the generator is left after the last attempt when
// the rounds finish, and must not be used before.
std::unique_ptr<PlacementRounds> BeginPlacement(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                                                RandomGenerator& generator, PlacementBatch& batch, int threads,
                                                std::uint64_t attemptLimit = kPlacementAttemptLimit);
// Draws points (x value first, then y) until mChol distinct ones are set, skipping occupied ones.
// The set points and the generator's state afterwards are exactly those of drawing one point
// after the other. Throws LatticeError when attemptLimit attempts have not finished it. With a
// pool, the rounds of the placement (PlacementRounds) are shared by its threads.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, PlacementBatch& batch, WorkerPool* pool = nullptr,
                      std::uint64_t attemptLimit = kPlacementAttemptLimit);
// The same with a batch of its own, on the calling thread.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit = kPlacementAttemptLimit);
