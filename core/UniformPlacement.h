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
    std::unique_ptr<PlacementRounds> Begin(const SimulationParameters& p, double x, PlacedComposition& placed,
                                           PlacementBatch& batch, int threads) override;

private:
    pcg64 m_Engine;
};

// The placement of mChol molecules with the engine as it stands: each draw picks a point (pcg's
// bounded draw, which skips the few values that would favour some points), until mChol distinct
// points are set; the engine is left after the draw that set the last when the rounds finish.
std::unique_ptr<PlacementRounds> BeginUniformPlacement(const SimulationParameters& p, std::int32_t mChol,
                                                       OccupancyBits& bits, pcg64& engine, PlacementBatch& batch,
                                                       int threads);
// All of it on the calling thread.
void PlaceCholesterolUniform(const SimulationParameters& p, std::int32_t mChol, OccupancyBits& bits, pcg64& engine);
