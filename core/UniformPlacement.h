#pragma once

#include "core/CompositionPlacer.h"

#include <pcg_random.hpp>

#include <cstdint>

// Cholesterol placed with pcg64: every real point is equally likely (no edge effect of the
// original's (v * (N - 1)) / 32767), any lattice size can be filled, and a run has 2^64 seeds
// instead of 32768 lattices per composition. Each (seed, set, replicate) gets a stream of its
// own, so a result does not depend on the order or the process in which units run.
class UniformPlacer : public CompositionPlacer {
public:
    // set and replicate count from 1; a plain run is set 1, and its runs are replicates 1, 2, ...
    UniformPlacer(std::uint64_t seed, std::uint64_t set, std::uint64_t replicate);
    // Draws one point after the other; the batch is not used.
    void Place(const SimulationParameters& p, double x, PlacedComposition& placed, PlacementBatch& batch) override;

private:
    pcg64 m_Engine;
};

// Draws distinct points uniformly until mChol are set.
void PlaceCholesterolUniform(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, pcg64& engine);
