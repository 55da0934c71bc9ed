/*
 * Runs a list of compositions as a pipeline of jobs on the worker pool. Each placement goes step
 * by step, and each step is split into pieces; each scan is split into slices. The job that
 * finishes the last piece or slice starts whatever may follow. m_Mutex guards the progress
 * counters and the running flags. m_FailedAt holds the earliest composition that failed, and
 * Advance rethrows that composition's error.
 */
#include "core/CompositionSeries.h"

#include <utility>

// Holds CompositionOfStep for every k from 0 to CompositionCount(p) - 1, and is empty when that
// count is zero or less.
std::vector<double> CompositionsOfRun(const SimulationParameters& p) {
    std::vector<double> compositions;
    for (int k = 0; k < CompositionCount(p); ++k) compositions.push_back(CompositionOfStep(p, k));
    return compositions;
}

CompositionSeries::CompositionSeries(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                                     WorkerPool& pool)
    : CompositionSeries(p, CompositionsOfRun(p), lattice, placer, pool) {}

CompositionSeries::CompositionSeries(const SimulationParameters& p, std::vector<double> compositions, Lattice& lattice,
                                     CompositionPlacer& placer, WorkerPool& pool)
    : m_Parameters(p), m_Lattice(lattice), m_Placer(placer), m_Pool(pool), m_Compositions(std::move(compositions)),
      m_Count(static_cast<int>(m_Compositions.size())) {
    // Everything the placements need, now, so that a lack of memory shows before the run starts.
    for (int k = 0; k < m_Count && k < 2; ++k) SlotOf(k).placed.bits.Reset(p.m_Nx, p.m_Ny);
    m_Batch.Reserve(m_Slots[0].placed.bits.WordCount(), m_Pool.ThreadCount());
}

CompositionSeries::~CompositionSeries() {
    {
        std::lock_guard lock(m_Mutex);
        // Once m_Closing is set, StartWhatMayStart begins no new scan.
        m_Closing = true;
    }
    // Jobs start others before they end, so none is left once none is under way.
    m_Pool.RunJobsUntil([this] { return m_JobsUnderWay.load() == 0; });
}

RunResult CompositionSeries::Next() { return Advance(false); }

RunResult CompositionSeries::Next(DomainStats& domains) {
    const RunResult result = Advance(true);
    domains = m_Domains.Join();
    return result;
}

RunResult CompositionSeries::Advance(bool labelDomains) {
    const int k = m_Next++;
    {
        std::lock_guard lock(m_Mutex);
        m_Asked = k;
        m_AskedDomains = labelDomains;
        StartWhatMayStart();
    }
    // The calling thread runs pool jobs itself until scan k is done or a composition at or before
    // k has failed.
    m_Pool.RunJobsUntil([this, k] { return m_Scanned.load() >= k || m_FailedAt.load() <= k; });
    // A failure at or before k is rethrown even when scan k finished, so every later Next throws
    // too.
    if (m_FailedAt.load() <= k) {
        std::lock_guard lock(m_Mutex);
        std::rethrow_exception(m_Error);
    }
    return SlotOf(k).result;
}

void CompositionSeries::Post(WorkerPool::Job job, bool urgent) {
    // The count rises before posting and drops only after the job returns, by which time the job
    // has posted any follow-up jobs.
    m_JobsUnderWay.fetch_add(1);
    m_Pool.Post(
        [this, job = std::move(job)] {
            job();
            m_JobsUnderWay.fetch_sub(1);
        },
        urgent);
}

void CompositionSeries::StartWhatMayStart() {
    const int scanned = m_Scanned.load();
    const int failedAt = m_FailedAt.load();
    // Placement k needs the generator as placement k - 1 leaves it, and the bits of k - 2.
    const int place = m_Placed + 1;
    // Worked case: with m_Asked = 3 and m_Scanned = 1, placement 3 may start, but placement 4
    // waits until scan 2 finishes.
    if (!m_Placing && failedAt == kNone && place < m_Count && place <= m_Asked + 1 && scanned >= place - 2) {
        m_Placing = true;
        Post([this, place] { BeginPlacement(place); }, true);
    }
    // Scan k needs placement k, and the grids that scan k - 1 wrote, which the caller has seen.
    const int scan = scanned + 1;
    // A scan never starts at or past a failed composition, nor ahead of its placement or of what
    // the caller has asked.
    if (!m_Scanning && !m_Closing && scan < failedAt && scan <= m_Placed && scan <= m_Asked) {
        m_Scanning = true;
        Slot& slot = SlotOf(scan);
        try {
            slot.scan = std::make_unique<CompositionScan>(m_Parameters, slot.placed.bits, m_Lattice,
                                                          m_Pool.ThreadCount(), m_AskedDomains ? &m_Domains : nullptr);
        } catch (...) {
            m_Scanning = false;
            m_FailedAt = scan;
            m_Error = std::current_exception();
            return;
        }
        // Set before any slice is posted, so only the last slice to finish sees the count drop
        // from 1.
        m_SlicesLeft = slot.scan->SliceCount();
        for (int s = 0; s < slot.scan->SliceCount(); ++s) Post([this, scan, s] { RunScanSlice(scan, s); }, false);
    }
}

void CompositionSeries::Fail(int k, std::exception_ptr error) {
    std::lock_guard lock(m_Mutex);
    // Only the earliest failing composition keeps its error; later failures leave it as it is.
    if (k < m_FailedAt.load()) {
        m_Error = std::move(error);
        m_FailedAt = k;
    }
}

void CompositionSeries::BeginPlacement(int k) {
    Slot& slot = SlotOf(k);
    try {
        slot.rounds = m_Placer.Begin(m_Parameters, m_Compositions[static_cast<std::size_t>(k)], slot.placed, m_Batch,
                                     m_Pool.ThreadCount());
    } catch (...) {
        Fail(k, std::current_exception());
        std::lock_guard lock(m_Mutex);
        m_Placing = false;
        return;
    }
    std::lock_guard lock(m_Mutex);
    PostPlacementStep(k);
}

void CompositionSeries::PostPlacementStep(int k) {
    Slot& slot = SlotOf(k);
    // Finished rounds are freed, and then m_Placed advances so that the next placement or scan may
    // start.
    if (slot.rounds->Finished()) {
        slot.rounds.reset();
        m_Placed = k;
        m_Placing = false;
        StartWhatMayStart();
        return;
    }
    const int pieces = slot.rounds->PieceCount();
    // Set under the lock before posting, so that the last piece of the step is the one that takes
    // the count from 1 to 0.
    m_PiecesLeft = pieces;
    for (int piece = 0; piece < pieces; ++piece) Post([this, k, piece] { RunPlacementPiece(k, piece); }, true);
}

void CompositionSeries::RunPlacementPiece(int k, int piece) {
    Slot& slot = SlotOf(k);
    bool failed = false;
    try {
        slot.rounds->RunPiece(piece);
    } catch (...) {
        failed = true;
        Fail(k, std::current_exception());
    }
    // Pieces other than the last return here. EndStep is skipped when this piece or composition k
    // has failed, and a failed k then stops placing.
    if (m_PiecesLeft.fetch_sub(1) != 1) return;
    // The step's last piece: the next step, or the next composition.
    if (!failed && m_FailedAt.load() != k) {
        try {
            slot.rounds->EndStep();
        } catch (...) {
            Fail(k, std::current_exception());
        }
    }
    std::lock_guard lock(m_Mutex);
    if (m_FailedAt.load() == k) {
        m_Placing = false;
        return;
    }
    PostPlacementStep(k);
}

void CompositionSeries::RunScanSlice(int k, int slice) {
    Slot& slot = SlotOf(k);
    try {
        slot.scan->RunSlice(slice);
    } catch (...) {
        Fail(k, std::current_exception());
    }
    if (m_SlicesLeft.fetch_sub(1) != 1) return;
    std::lock_guard lock(m_Mutex);
    m_Scanning = false;
    if (m_FailedAt.load() == k) return;
    // Runs once per composition, after every slice has ended: the slices' counts complete the
    // result, and the scan scratch is freed.
    slot.result = CompleteResult(m_Parameters, slot.placed.result, slot.scan->Counts());
    slot.scan.reset();
    m_Scanned = k;
    StartWhatMayStart();
}
