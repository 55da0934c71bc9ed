#pragma once

#include "core/CholesterolPlacement.h"
#include "core/PlacementRounds.h"
#include "core/RandomGenerator.h"
#include "core/RunComposition.h"
#include "core/SimulationParameters.h"

#include <memory>

// The two ways of placing cholesterol a run can choose.
enum class PlacementGenerator { Original, Pcg64 };

// Where the random part of a composition comes from: the counts of molecules and the cholesterol
// positions. Everything after the placement is the same for every placer.
class CompositionPlacer {
public:
    virtual ~CompositionPlacer() = default;
    // Begins composition x: fills placed.result (Xc, mChol, mDPPC), clears placed.bits, and
    // returns the rounds that place the cholesterol into them, with `batch` (kept from one
    // composition to the next) as their scratch and up to `threads` pieces at once. The placer's
    // generator goes on from where the rounds leave it once they finish; the next composition
    // begins after that.
    virtual std::unique_ptr<PlacementRounds> Begin(const SimulationParameters& p, double x, PlacedComposition& placed,
                                                   PlacementBatch& batch, int threads) = 0;
    // Begins composition x and places it all, on the pool's threads when one is given.
    void Place(const SimulationParameters& p, double x, PlacedComposition& placed, PlacementBatch& batch,
               WorkerPool* pool = nullptr) {
        RunPlacement(*Begin(p, x, placed, batch, pool != nullptr ? pool->ThreadCount() : 1), pool);
    }
};

// The program's own: the 15-bit generator, reseeded from itself at every composition.
class OriginalPlacer : public CompositionPlacer {
public:
    explicit OriginalPlacer(RandomGenerator& generator) : m_Generator(generator) {}
    std::unique_ptr<PlacementRounds> Begin(const SimulationParameters& p, double x, PlacedComposition& placed,
                                           PlacementBatch& batch, int threads) override {
        return BeginComposition(p, x, m_Generator, placed, batch, threads);
    }

private:
    RandomGenerator& m_Generator;
};
