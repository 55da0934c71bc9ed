/*
 * Runs one composition's placement as a series of steps chosen by ChooseStep. A round splits its
 * attempts into pieces, each of which sorts its candidates into region buckets and probes every
 * bucket under its region's lock. The last step instead takes candidates one by one and stops at
 * the final molecule. RunPlacement runs each step's pieces, on the pool when there are several,
 * and then calls EndStep, which adds up what the step placed and drew and chooses the next step.
 * m_StepPlaced is atomic because pieces on several threads add to it.
 */
#include "core/PlacementRounds.h"

#include "core/HotLoops.h"

#include <algorithm>
#include <bit>
#include <mutex>

namespace {

// Sets the free points among the entries (bits within a region whose words begin at `words`);
// returns how many it set.
RAFTMERE_HOT_LOOP std::int32_t ProbeEntries(std::uint64_t* words, const std::uint32_t* first, const std::uint32_t* last) {
    // The words of the entries some way ahead are asked for meanwhile: the region comes into
    // the cache from memory as it is probed.
    constexpr std::ptrdiff_t kAhead = 32;
    // Each iteration asks for the word of the entry kAhead places further on. The last kAhead
    // entries go without a prefetch.
    std::int32_t set = 0;
    const std::uint32_t* e = first;
    for (; last - e > kAhead; ++e) {
        __builtin_prefetch(words + e[kAhead] / 64, 1);
        set += SetIfFree(words, *e);
    }
    for (; e != last; ++e) set += SetIfFree(words, *e);
    return set;
}

}  // namespace

BucketSink::BucketSink(OccupancyBits& bits, PlacementBatch& batch, int piece)
    : m_Words(bits.Words()), m_Batch(batch), m_Shift(batch.RegionShift(bits.WordCount())),
      m_WithinRegion((std::uint32_t{1} << m_Shift) - 1), m_RegionWords((std::size_t{1} << m_Shift) / 64),
      m_Regions(batch.RegionCount(bits.WordCount())), m_Capacity(batch.Capacity()),
      m_CapacityShift(std::countr_zero(m_Capacity)), m_Buckets(batch.Buckets(piece)),
      m_Fill(batch.BucketFill(piece)) {
    // The fill counts are the batch's shared scratch, which a previous piece with this index may
    // have left behind, so every bucket starts empty here.
    std::fill(m_Fill, m_Fill + m_Regions, 0);
}

void BucketSink::Probe(std::size_t region) {
    // Region r's bucket starts at r * capacity. Its entries are bits counted from the region's
    // first word, so the word pointer is offset by region * m_RegionWords.
    const std::uint32_t* const begin = m_Buckets + region * m_Capacity;
    const std::uint32_t* const end = begin + m_Fill[region];
    std::uint64_t* const words = m_Words + region * m_RegionWords;
    std::int32_t set = 0;
    {
        // The lock is held only while probing. Regions whose numbers are equal modulo 256 share a
        // lock.
        std::lock_guard lock(m_Batch.RegionLock(region));
        set = ProbeEntries(words, begin, end);
    }
    m_Placed += set;
    m_Fill[region] = 0;
}

std::int32_t BucketSink::Finish() {
    for (std::size_t r = 0; r < m_Regions; ++r) {
        // Only buckets that still hold candidates are probed, so empty buckets never take a lock.
        if (m_Fill[r] != 0) Probe(r);
    }
    return m_Placed;
}

PlacementRounds::PlacementRounds(std::int32_t toPlace, OccupancyBits& bits, PlacementBatch& batch, int threads,
                                 std::uint64_t attemptLimit)
    : m_Bits(bits), m_Batch(batch), m_Threads(std::max(1, threads)), m_ToPlace(toPlace),
      m_AttemptLimit(attemptLimit) {}

void PlacementRounds::ChooseStep() {
    // Every molecule is placed. m_Attempts then counts the attempts up to and including the one
    // that placed the last molecule, and the generator is left there.
    if (m_Placed >= m_ToPlace) {
        LeaveGenerator(m_Attempts);
        m_Finished = true;
        m_Pieces = 0;
        return;
    }
    // The limit is used up with molecules left, so the generator is left at the limit before the
    // throw.
    if (m_Attempts >= m_AttemptLimit) {
        LeaveGenerator(m_Attempts);
        ThrowUnplaceable(m_Placed, m_ToPlace);
    }
    // A round takes no more attempts than molecules remain, so it cannot pass the last one, and
    // never more than the limit leaves. For example, 1000 left with ample room gives n = 1000.
    const std::uint64_t n =
        std::min(static_cast<std::uint64_t>(m_ToPlace - m_Placed), m_AttemptLimit - m_Attempts);
    const std::size_t words = m_Bits.WordCount();
    const bool byRegions = m_Batch.ByRegions(words);
    // A round pays when its pieces share the work, or when it brings each region into cache for
    // many candidates; otherwise the rest goes one by one.
    const std::uint64_t pieces = std::min<std::uint64_t>(
        n / m_Batch.SmallestPiece(words), std::min(m_Batch.PiecesFor(words, m_Threads), m_Batch.ReservedPieces()));
    m_StepPlaced = 0;
    m_StepDrawn = 0;
    // On cached bits a round pays only when at least two pieces share it. By regions a single
    // piece already pays, because bucketing brings each region into the cache.
    if (pieces >= (byRegions ? 1u : 2u)) {
        m_Round = true;
        m_Pieces = static_cast<int>(pieces);
        m_StepAttempts = n;
    } else {
        m_Round = false;
        m_Pieces = 1;
        // The one-by-one step may use every attempt that remains. Draw stops once the sink has
        // placed the last molecule.
        m_StepAttempts = m_AttemptLimit - m_Attempts;
    }
}

void PlacementRounds::RunPiece(int piece) {
    if (!m_Round) {
        OneByOneSink sink(m_Bits, m_ToPlace - m_Placed);
        m_StepDrawn = Draw(m_Attempts, m_Attempts + m_StepAttempts, sink);
        m_StepPlaced = sink.Placed();
        return;
    }
    const auto pieces = static_cast<std::uint64_t>(m_Pieces);
    // Piece p takes attempts from step * p / pieces up to step * (p + 1) / pieces, so the pieces
    // are consecutive and cover the step exactly. For example, 10 attempts in 3 pieces give [0,3),
    // [3,6) and [6,10).
    const std::uint64_t first = m_Attempts + m_StepAttempts * static_cast<std::uint64_t>(piece) / pieces;
    const std::uint64_t last = m_Attempts + m_StepAttempts * static_cast<std::uint64_t>(piece + 1) / pieces;
    BucketSink sink(m_Bits, m_Batch, piece);
    Draw(first, last, sink);
    m_StepPlaced += sink.Finish();
}

void PlacementRounds::EndStep() {
    m_Placed += m_StepPlaced.load();
    // A round draws every one of its attempts. The one-by-one step counts only the attempts drawn
    // up to the last molecule.
    m_Attempts += m_Round ? m_StepAttempts : m_StepDrawn.load();
    ChooseStep();
}

void RunPlacement(PlacementRounds& rounds, WorkerPool* pool) {
    while (!rounds.Finished()) {
        // A step of one piece, and any step when no pool is given, runs on the calling thread.
        if (pool != nullptr && rounds.PieceCount() > 1) {
            pool->Run(rounds.PieceCount(), [&](int piece) { rounds.RunPiece(piece); });
        } else {
            for (int piece = 0; piece < rounds.PieceCount(); ++piece) rounds.RunPiece(piece);
        }
        rounds.EndStep();
    }
}
