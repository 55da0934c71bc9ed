#include "core/CompositionSeries.h"

#include "core/CompositionScan.h"

#include <utility>

CompositionSeries::CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                                     WorkerPool& pool)
    : m_Parameters(p), m_Lattice(lattice), m_Placer(placer), m_Pool(pool), m_Count(CompositionCount(p)) {
    // Everything the placements need, now, so that a lack of memory shows before the run starts.
    for (int k = 0; k < m_Count && k < 2; ++k) m_Placed[static_cast<std::size_t>(k)].bits.Reset(p.m_Nx, p.m_Ny);
    m_Batch.Reserve(m_Placed[0].bits.WordCount());
}

RunResult CompositionSeries::Next() { return Advance(nullptr); }

RunResult CompositionSeries::Next(DomainStats& domains) {
    const RunResult result = Advance(&m_Domains);
    domains = m_Domains.Join();
    return result;
}

RunResult CompositionSeries::Advance(DomainLabelling* domains) {
    const int k = m_Next++;
    if (m_PlacementError) std::rethrow_exception(std::exchange(m_PlacementError, nullptr));
    PlacedComposition& current = m_Placed[static_cast<std::size_t>(k % 2)];
    if (k == 0) m_Placer.Place(m_Parameters, CompositionOfStep(m_Parameters, k), current, m_Batch);

    CompositionScan scan(m_Parameters, current.bits, m_Lattice, m_Pool.ThreadCount(), domains);
    // The first part places the next composition (the caller's thread takes it first); the others
    // are the slices of this one's scan, which the threads share as they come free.
    const int ahead = k + 1 < m_Count ? 1 : 0;
    m_Pool.Run(scan.SliceCount() + ahead, [&](int part) {
        if (part >= ahead) {
            scan.RunSlice(part - ahead);
            return;
        }
        try {
            m_Placer.Place(m_Parameters, CompositionOfStep(m_Parameters, k + 1),
                           m_Placed[static_cast<std::size_t>((k + 1) % 2)], m_Batch);
        } catch (...) {
            // Composition k is still good; the next call reports the failure.
            m_PlacementError = std::current_exception();
        }
    });
    return CompleteResult(m_Parameters, current.result, scan.Counts());
}
