#pragma once

#include "core/OccupancyBits.h"
#include "core/PlacementBatch.h"
#include "core/WorkerPool.h"

#include <atomic>
#include <cstdint>

// Takes candidate points (bit indices) one after the other and sets each that is free at once,
// until the placement has all its molecules.
class OneByOneSink {
public:
    OneByOneSink(OccupancyBits& bits, std::int32_t toPlace) : m_Words(bits.Words()), m_ToPlace(toPlace) {}
    // Takes candidates from the n given, in order, until the one that places the last molecule;
    // returns how many it took.
    int Add(const std::uint32_t* bits, int n) {
        std::uint64_t* const words = m_Words;
        std::int32_t placed = m_Placed;
        if (m_ToPlace - placed > n) {
            // These candidates cannot place the last molecule.
            for (int c = 0; c < n; ++c) placed += SetIfFree(words, bits[c]);
            m_Placed = placed;
            return n;
        }
        for (int c = 0; c < n; ++c) {
            placed += SetIfFree(words, bits[c]);
            if (placed == m_ToPlace) {
                m_Placed = placed;
                return c + 1;
            }
        }
        m_Placed = placed;
        return n;
    }
    // Asks for the words of the next 16 candidates, which Add will take after these.
    void Prefetch(const std::uint32_t (&bits)[16]) const {
        for (const std::uint32_t bit : bits) __builtin_prefetch(m_Words + bit / 64, 1);
    }
    bool Done() const { return m_Placed == m_ToPlace; }
    std::int32_t Placed() const { return m_Placed; }

private:
    std::uint64_t* m_Words;
    std::int32_t m_ToPlace;
    std::int32_t m_Placed = 0;
};

// Takes the candidates of one piece of a round into the piece's buckets, one per region of the
// bits, and probes a bucket when it is full (and every bucket at the end) under its region's
// lock, so that pieces on other threads may probe other regions meanwhile.
class BucketSink {
public:
    BucketSink(OccupancyBits& bits, PlacementBatch& batch, int piece);
    BucketSink(const BucketSink&) = delete;
    BucketSink& operator=(const BucketSink&) = delete;
    // Takes all n.
    int Add(const std::uint32_t* bits, int n) {
        const int shift = m_Shift;
        const std::uint32_t within = m_WithinRegion;
        const int capacityShift = m_CapacityShift;
        const std::uint32_t capacity = std::uint32_t{1} << capacityShift;
        std::uint32_t* const fill = m_Fill;
        std::uint32_t* const buckets = m_Buckets;
        for (int c = 0; c < n; ++c) {
            const std::size_t r = bits[c] >> shift;
            const std::uint32_t count = fill[r];
            buckets[(r << capacityShift) + count] = bits[c] & within;
            fill[r] = count + 1;
            if (count + 1 == capacity) Probe(r);
        }
        return n;
    }
    static void Prefetch(const std::uint32_t (&)[16]) {}
    static constexpr bool Done() { return false; }
    // Probes what the buckets still hold; returns how many points the piece set.
    std::int32_t Finish();

private:
    void Probe(std::size_t region);

    std::uint64_t* m_Words;
    PlacementBatch& m_Batch;
    int m_Shift;
    std::uint32_t m_WithinRegion;
    std::size_t m_RegionWords;
    std::size_t m_Regions;
    std::size_t m_Capacity;  // a power of two
    int m_CapacityShift;
    std::uint32_t* m_Buckets;  // region r's bucket from r * capacity on
    std::uint32_t* m_Fill;     // entries in each region's bucket
    std::int32_t m_Placed = 0;
};

// A composition's placement cut into steps whose pieces may run at once on several threads.
// The generator gives a sequence of attempts, each of which draws at most one candidate point;
// a candidate places a molecule when its point is free, until the molecules are all placed, and
// the generator is then left after the attempt that placed the last one.
//
// The first steps are rounds of no more attempts than molecules are still to place, so that a
// round cannot pass the last one: every candidate of a round is drawn, and the points it sets
// are the free points among its candidates, in whatever order they are probed. So a round is cut
// into pieces of consecutive attempts, each drawn from the generator's state at its first
// attempt, and its candidates are probed region by region (BucketSink). Once few molecules are
// left, the last ones go one by one in a single piece. The points set and the generator's
// state afterwards are exactly those of drawing one candidate after the other.
class PlacementRounds {
public:
    virtual ~PlacementRounds() = default;
    PlacementRounds(const PlacementRounds&) = delete;
    PlacementRounds& operator=(const PlacementRounds&) = delete;

    bool Finished() const { return m_Finished; }
    // Pieces of the current step, which may run at once, each once.
    int PieceCount() const { return m_Pieces; }
    void RunPiece(int piece);
    // Once every piece of the step has run: leaves the generator after the last attempt when
    // all are placed, or chooses the next step. Throws LatticeError once the attempts allowed
    // have not placed them all.
    void EndStep();

protected:
    // toPlace molecules into bits, which hold none yet; at most attemptLimit attempts; rounds
    // of up to `threads` pieces at once.
    PlacementRounds(std::int32_t toPlace, OccupancyBits& bits, PlacementBatch& batch, int threads,
                    std::uint64_t attemptLimit);
    // Call at the end of the derived constructor: chooses the first step.
    void Start() { ChooseStep(); }

    // The candidates of attempts [first, last) (counted from the composition's first), in order,
    // to the sink; returns how many attempts were drawn, fewer when the sink said it was done.
    virtual std::uint64_t Draw(std::uint64_t first, std::uint64_t last, OneByOneSink& sink) = 0;
    virtual std::uint64_t Draw(std::uint64_t first, std::uint64_t last, BucketSink& sink) = 0;
    // Leaves the generator after this many attempts.
    virtual void LeaveGenerator(std::uint64_t attempts) = 0;
    [[noreturn]] virtual void ThrowUnplaceable(std::int32_t placed, std::int32_t toPlace) = 0;

private:
    void ChooseStep();

    OccupancyBits& m_Bits;
    PlacementBatch& m_Batch;
    int m_Threads;
    std::int32_t m_ToPlace;
    std::uint64_t m_AttemptLimit;
    std::int32_t m_Placed = 0;
    std::uint64_t m_Attempts = 0;
    // The current step: attempts [m_Attempts, m_Attempts + m_StepAttempts) in m_Pieces pieces;
    // a round when m_Round, else the last molecules one by one.
    bool m_Round = false;
    int m_Pieces = 0;
    std::uint64_t m_StepAttempts = 0;
    std::atomic<std::int32_t> m_StepPlaced{0};
    std::atomic<std::uint64_t> m_StepDrawn{0};
    bool m_Finished = false;
};

// Every step of the placement on the pool, one after the other.
void RunPlacement(PlacementRounds& rounds, WorkerPool* pool);
