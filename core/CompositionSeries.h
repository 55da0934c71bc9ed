#pragma once

#include "CompositionPlacer.h"
#include "Lattice.h"
#include "RandomGenerator.h"
#include "RunComposition.h"
#include "SimulationParameters.h"

#include <array>
#include <future>
#include <optional>

// The compositions of a run, in order, on one lattice. While the caller finishes composition k
// (its Lo scan and counts), the cholesterol of composition k + 1 is placed on another thread.
// Only the placement uses the generator, so the draws and every result are exactly those of one
// composition after the other.
class CompositionSeries {
public:
    CompositionSeries(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator);
    CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer);
    ~CompositionSeries();  // waits for a placement still under way
    CompositionSeries(const CompositionSeries&) = delete;
    CompositionSeries& operator=(const CompositionSeries&) = delete;

    int Count() const { return m_Count; }
    // Composition k = 0, 1, ... up to Count() - 1; the lattice then holds its grids.
    RunResult Next();

private:
    const SimulationParameters& m_Parameters;
    Lattice& m_Lattice;
    std::optional<OriginalPlacer> m_OwnPlacer;
    CompositionPlacer& m_Placer;
    int m_Count;
    int m_Next = 0;
    std::array<PlacedComposition, 2> m_Placed;
    std::future<void> m_Placing;  // placement of composition m_Next, once started
};
