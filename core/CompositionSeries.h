#pragma once

#include "core/CholesterolPlacement.h"
#include "core/CompositionPlacer.h"
#include "core/Lattice.h"
#include "core/LoDomains.h"
#include "core/RunComposition.h"
#include "core/SimulationParameters.h"
#include "core/WorkerPool.h"

#include <array>
#include <exception>

// The compositions of a run, in order, on one lattice. While the pool's threads finish
// composition k (its grids, Lo scan and counts), one of them places the cholesterol of
// composition k + 1. Only the placement draws random values, so the draws and every result are
// exactly those of one composition after the other. The series owns every buffer this needs.
class CompositionSeries {
public:
    // Allocates the placements' bits and buckets; throws std::bad_alloc when they do not fit.
    CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                      WorkerPool& pool = SharedWorkerPool());
    CompositionSeries(const CompositionSeries&) = delete;
    CompositionSeries& operator=(const CompositionSeries&) = delete;

    int Count() const { return m_Count; }
    // Composition k = 0, 1, ... up to Count() - 1; the lattice then holds its grids, and the
    // placer has placed composition k + 1 as well.
    RunResult Next();
    // The same, and the Lo domains of the composition, labelled as its Lo rows are written.
    RunResult Next(DomainStats& domains);

private:
    RunResult Advance(DomainLabelling* domains);

    const SimulationParameters& m_Parameters;
    Lattice& m_Lattice;
    CompositionPlacer& m_Placer;
    WorkerPool& m_Pool;
    int m_Count;
    int m_Next = 0;
    std::array<PlacedComposition, 2> m_Placed;  // composition k in slot k % 2
    PlacementBatch m_Batch;
    std::exception_ptr m_PlacementError;  // of composition m_Next, placed ahead
    DomainLabelling m_Domains;
};
