#pragma once

#include "Lattice.h"
#include "RandomGenerator.h"
#include "SimulationParameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Occupancy of the real points as bits, one row of words per x: small enough to stay in the
// core's cache while the placement probes it at random.
class OccupancyBits {
public:
    void Reset(std::int32_t nx, std::int32_t ny) {
        m_WordsPerRow = (static_cast<std::size_t>(ny) + 63) / 64;
        m_Words.assign(m_WordsPerRow * static_cast<std::size_t>(nx), 0);
    }
    std::size_t WordsPerRow() const { return m_WordsPerRow; }
    std::uint64_t* Words() { return m_Words.data(); }
    const std::uint64_t* Row(std::int32_t i) const { return m_Words.data() + static_cast<std::size_t>(i) * m_WordsPerRow; }

private:
    std::size_t m_WordsPerRow = 0;
    std::vector<std::uint64_t> m_Words;
};

// The generator returns to its state after 2^32 draws (two per attempt); a placement still
// unfinished by then would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;

// Draws points (x value first, then y) until mChol distinct ones are set, skipping occupied ones.
// Throws LatticeError when attemptLimit attempts have not finished it.
void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits,
                      RandomGenerator& generator, std::uint64_t attemptLimit = kPlacementAttemptLimit);

// Writes every real point of the cholesterol grid from the occupancy bits.
void WriteCholesterolRows(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice);
