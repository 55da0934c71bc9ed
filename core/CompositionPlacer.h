#pragma once

#include "core/CholesterolPlacement.h"
#include "core/RandomGenerator.h"
#include "core/RunComposition.h"
#include "core/SimulationParameters.h"

// The two ways of placing cholesterol a run can choose.
enum class PlacementGenerator { Original, Pcg64 };

// Where the random part of a composition comes from: the counts of molecules and the cholesterol
// positions. Everything after the placement is the same for every placer.
class CompositionPlacer {
public:
    virtual ~CompositionPlacer() = default;
    // Fills placed.result (Xc, mChol, mDPPC) and placed.bits for composition x; `batch` is the
    // placement's scratch, kept from one composition to the next, for a placer that uses one.
    virtual void Place(const SimulationParameters& p, double x, PlacedComposition& placed, PlacementBatch& batch) = 0;
};

// The program's own: the 15-bit generator, reseeded from itself at every composition.
class OriginalPlacer : public CompositionPlacer {
public:
    explicit OriginalPlacer(RandomGenerator& generator) : m_Generator(generator) {}
    void Place(const SimulationParameters& p, double x, PlacedComposition& placed, PlacementBatch& batch) override {
        PlaceComposition(p, x, m_Generator, placed, batch);
    }

private:
    RandomGenerator& m_Generator;
};
