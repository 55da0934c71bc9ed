#pragma once

#include "core/CholesterolPlacement.h"
#include "core/CompositionPlacer.h"
#include "core/CompositionScan.h"
#include "core/Lattice.h"
#include "core/PlacementRounds.h"
#include "core/LoDomains.h"
#include "core/RunComposition.h"
#include "core/SimulationParameters.h"
#include "core/WorkerPool.h"

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

// The compositions a run of p places, in order (CompositionOfStep).
std::vector<double> CompositionsOfRun(const SimulationParameters& p);

// The compositions of a run, in order, on one lattice, as jobs of the pool: the pieces of each
// placement's rounds and the slices of each composition's scan (its grids, Lo marks and counts).
// A job starts as soon as what it reads is there, so the threads place composition k + 1 while
// they scan composition k, and go on to the next without waiting for one another:
//   - placement k + 1 follows placement k, which leaves the generator where k + 1 starts, and
//     takes the bits of composition k - 1, once its scan is done; it starts when composition k
//     is asked for (Next), so that the placements made never run ahead of the caller by more
//     than one, whenever the caller stops;
//   - scan k follows placement k and scan k - 1 (they write the same grids), and starts when
//     composition k is asked for, so that the lattice holds composition k until the next call.
// The placements' pieces go before the slices: each composition waits for its placement. Only
// the placements draw random values, so the draws and every result are exactly those of one
// composition after the other. The series owns every buffer this needs.
class CompositionSeries {
public:
    // Allocates the placements' bits and buckets; throws std::bad_alloc when they do not fit.
    CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                      WorkerPool& pool = SharedWorkerPool());
    // The same over the given compositions instead of the run's own (CompositionOfStep): each
    // is placed after the one before it, from where that left the placer's generator, as the
    // steps of a sweep are.
    CompositionSeries(const SimulationParameters& p, std::vector<double> compositions, Lattice& lattice,
                      CompositionPlacer& placer, WorkerPool& pool = SharedWorkerPool());
    // Waits for the jobs under way, and lets the placement of the composition after the last
    // one asked for finish, so that the generator is left where it would be after it.
    ~CompositionSeries();
    CompositionSeries(const CompositionSeries&) = delete;
    CompositionSeries& operator=(const CompositionSeries&) = delete;

    int Count() const { return m_Count; }
    // Composition k = 0, 1, ... up to Count() - 1; the lattice then holds its grids until the
    // next call. Rethrows what made the composition fail (a placement that cannot finish, a
    // lack of memory); compositions before it are still good.
    RunResult Next();
    // The same, and the Lo domains of the composition, labelled as its Lo rows are written.
    RunResult Next(DomainStats& domains);

private:
    // A composition in one of the two slots, k in slot k % 2.
    struct Slot {
        PlacedComposition placed;
        std::unique_ptr<PlacementRounds> rounds;
        std::unique_ptr<CompositionScan> scan;
        RunResult result;
    };
    Slot& SlotOf(int k) { return m_Slots[static_cast<std::size_t>(k % 2)]; }

    // Under m_Mutex: starts whichever of the next placement and the next scan may start.
    void StartWhatMayStart();
    void Post(WorkerPool::Job job, bool urgent);
    // Jobs.
    void BeginPlacement(int k);
    void RunPlacementPiece(int k, int piece);
    void RunScanSlice(int k, int slice);
    // Under m_Mutex: the placement's next step, or its end.
    void PostPlacementStep(int k);
    void Fail(int k, std::exception_ptr error);  // takes m_Mutex
    // Asks for composition k, with its domains labelled into m_Domains when labelDomains.
    RunResult Advance(bool labelDomains);

    const SimulationParameters& m_Parameters;
    Lattice& m_Lattice;
    CompositionPlacer& m_Placer;
    WorkerPool& m_Pool;
    std::vector<double> m_Compositions;
    int m_Count;
    int m_Next = 0;
    std::array<Slot, 2> m_Slots;
    PlacementBatch m_Batch;

    std::mutex m_Mutex;           // guards what follows, up to the atomics
    int m_Asked = -1;             // the last composition asked for
    bool m_AskedDomains = false;  // with its domains
    int m_Placed = -1;            // the last composition placed
    bool m_Placing = false;       // placement m_Placed + 1 is under way
    bool m_Scanning = false;      // scan m_Scanned + 1 is under way
    bool m_Closing = false;       // no more scans start
    std::exception_ptr m_Error;   // of composition m_FailedAt
    // Read by the waits, which take no lock of the series.
    std::atomic<int> m_Scanned{-1};  // the last composition scanned: its result is ready
    std::atomic<int> m_FailedAt{kNone};
    std::atomic<int> m_JobsUnderWay{0};
    std::atomic<int> m_PiecesLeft{0};  // of the placement step under way
    std::atomic<int> m_SlicesLeft{0};  // of the scan under way
    static constexpr int kNone = 1 << 30;
    DomainLabelling m_Domains;
};
