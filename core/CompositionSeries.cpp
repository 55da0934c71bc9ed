#include "CompositionSeries.h"

#include "WorkerThreads.h"

CompositionSeries::CompositionSeries(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator)
    : m_Parameters(p), m_Lattice(lattice), m_Generator(generator), m_Count(CompositionCount(p)) {}

CompositionSeries::~CompositionSeries() {
    if (m_Placing.valid()) m_Placing.wait();
}

RunResult CompositionSeries::Next() {
    const int k = m_Next++;
    PlacedComposition& current = m_Placed[static_cast<std::size_t>(k % 2)];
    if (m_Placing.valid()) {
        m_Placing.get();  // rethrows a placement that could not finish
    } else {
        PlaceComposition(m_Parameters, CompositionOfStep(m_Parameters, k), m_Generator, current);
    }
    if (k + 1 < m_Count) {
        PlacedComposition& following = m_Placed[static_cast<std::size_t>((k + 1) % 2)];
        m_Placing = StartWorkerTask([this, k, &following] {
            PlaceComposition(m_Parameters, CompositionOfStep(m_Parameters, k + 1), m_Generator, following);
        });
    }
    return FinishComposition(m_Parameters, current, m_Lattice);
}
