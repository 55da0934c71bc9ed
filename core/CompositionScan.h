#pragma once

#include "core/CholesterolPlacement.h"
#include "core/Lattice.h"
#include "core/LoDomains.h"
#include "core/SimulationParameters.h"
#include "core/WorkerPool.h"

#include <cstdint>
#include <vector>

struct LoCounts {
    std::int32_t nLo = 0;      // real points marked Lo
    std::int32_t mLoChol = 0;  // of those, the ones holding cholesterol
};

// Everything of a composition after its placement, in slices of rows that may run in any order
// and on any thread: each writes its rows of the cholesterol grid (halo included) from the
// occupancy bits, slides the Dx by Dy window over its anchors and writes its rows of the Lo
// grid (1 at every point of every window whose local mole fraction reaches Xcrit, 0 elsewhere),
// and counts. Each window's count is exact (running sums instead of recounting), so both grids
// equal those of the point-by-point scan. Slice scratch lives only while the slice runs.
class CompositionScan {
public:
    // threads: how many threads will share the slices. With `domains`, each slice also labels
    // the Lo domains of its rows as it writes them (DomainLabelling::Join tells them after).
    CompositionScan(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice, int threads,
                    DomainLabelling* domains = nullptr);

    int SliceCount() const { return static_cast<int>(m_Counts.size()); }
    // Each slice once, 0 to SliceCount() - 1.
    void RunSlice(int slice);
    // The counts of the whole lattice, once every slice has run.
    LoCounts Counts() const;

private:
    const SimulationParameters& m_Parameters;
    const OccupancyBits& m_Bits;
    Lattice& m_Lattice;
    std::int32_t m_SmallestLoCount = 0;
    bool m_MarksNothing = false;
    std::vector<LoCounts> m_Counts;  // by slice
    DomainLabelling* m_Domains;
};

// All slices on the pool; with `domains`, labelled as CompositionScan does.
LoCounts ScanComposition(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice,
                         WorkerPool& pool, DomainLabelling* domains = nullptr);
