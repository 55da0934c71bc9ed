#include "CompositionSeries.h"

#include "WorkerThreads.h"

CompositionSeries::CompositionSeries(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator)
    : m_Parameters(p), m_Lattice(lattice), m_OwnPlacer(std::in_place, generator), m_Placer(*m_OwnPlacer),
      m_Count(CompositionCount(p)) {}

CompositionSeries::CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer)
    : m_Parameters(p), m_Lattice(lattice), m_Placer(placer), m_Count(CompositionCount(p)) {}

CompositionSeries::~CompositionSeries() {
    if (m_Placing.valid()) m_Placing.wait();
}

RunResult CompositionSeries::Next() {
    const int k = m_Next++;
    PlacedComposition& current = m_Placed[static_cast<std::size_t>(k % 2)];
    if (m_Placing.valid()) {
        m_Placing.get();  // rethrows a placement that could not finish
    } else {
        m_Placer.Place(m_Parameters, CompositionOfStep(m_Parameters, k), current);
    }
    if (k + 1 < m_Count) {
        PlacedComposition& following = m_Placed[static_cast<std::size_t>((k + 1) % 2)];
        m_Placing = StartWorkerTask([this, k, &following] {
            m_Placer.Place(m_Parameters, CompositionOfStep(m_Parameters, k + 1), following);
        });
    }
    return FinishComposition(m_Parameters, current, m_Lattice);
}
