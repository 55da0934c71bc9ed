/*
 * Turns one composition into a RunResult in two phases. Placement alone uses the generator: it
 * sets the counts, reseeds and runs the placement rounds. FinishComposition then scans the placed
 * bits on the pool and derives the Ld and Lo counts, mXLo and AveMolVol through CompleteResult.
 * RunComposition chains both phases, with the placement on the calling thread.
 */
#include "core/RunComposition.h"

#include "core/PlacementRounds.h"

std::int32_t CholesterolCount(std::int32_t n, double x) {
    // For example, n = 10000 and x = 0.3 give 3000 / 1.7 = 1764.705..., plus 0.5 is 1765.205...,
    // which truncates to 1765.
    return static_cast<std::int32_t>(static_cast<double>(n) * x / (2.0 - x) + 0.5);
}

void StartComposition(const SimulationParameters& p, double x, PlacedComposition& placed) {
    const std::int32_t n = LatticePointCount(p);
    RunResult& r = placed.result;
    r = RunResult{};
    r.Xc = x;
    r.mChol = CholesterolCount(n, x);
    // Integer division drops an odd remainder: (10000 - 1765) / 2 = 4117.
    r.mDPPC = (n - r.mChol) / 2;
    placed.bits.Reset(p.m_Nx, p.m_Ny);
}

std::unique_ptr<PlacementRounds> BeginComposition(const SimulationParameters& p, double x, RandomGenerator& generator,
                                                  PlacedComposition& placed, PlacementBatch& batch, int threads) {
    StartComposition(p, x, placed);
    // The generator's next output, cut to 32 bits, reseeds it before any placement draw.
    generator.Seed(static_cast<std::uint32_t>(generator.Next()));
    return BeginPlacement(p, placed.result.mChol, placed.bits, generator, batch, threads);
}

void PlaceComposition(const SimulationParameters& p, double x, RandomGenerator& generator, PlacedComposition& placed) {
    PlacementBatch batch;
    // The rounds object returned by BeginComposition lives until the end of this statement, which
    // is long enough for RunPlacement.
    RunPlacement(*BeginComposition(p, x, generator, placed, batch, 1), nullptr);
}

RunResult CompleteResult(const SimulationParameters& p, const RunResult& placed, const LoCounts& counts) {
    RunResult r = placed;
    r.nLo = counts.nLo;
    r.mLoChol = counts.mLoChol;
    const std::int32_t m = r.mChol + r.mDPPC;
    // Lo points not held by cholesterol, halved the same way mDPPC is.
    r.mLoDPPC = (r.nLo - r.mLoChol) / 2;
    r.mLdDPPC = r.mDPPC - r.mLoDPPC;
    r.mLdChol = r.mChol - r.mLoChol;
    // This is a percentage of all molecules: 500 Lo molecules out of 5882 gives about 8.5.
    r.mXLo = static_cast<double>(r.mLoDPPC + r.mLoChol) / static_cast<double>(m) * 100.0;
    r.AveMolVol = (static_cast<double>(r.mLdDPPC) * p.m_VLdDPPC + static_cast<double>(r.mLoDPPC) * p.m_VLoDPPC +
                   static_cast<double>(r.mLdChol) * p.m_VLdChol + static_cast<double>(r.mLoChol) * p.m_VLoChol) /
                  static_cast<double>(m);
    return r;
}

RunResult FinishComposition(const SimulationParameters& p, const PlacedComposition& placed, Lattice& lattice,
                            WorkerPool& pool, DomainStats* domains) {
    // Every byte of both grids is written by the scan, so they need no clearing first.
    if (domains == nullptr) return CompleteResult(p, placed.result, ScanComposition(p, placed.bits, lattice, pool));
    DomainLabelling labelling;
    const LoCounts counts = ScanComposition(p, placed.bits, lattice, pool, &labelling);
    *domains = labelling.Join();
    return CompleteResult(p, placed.result, counts);
}

RunResult RunComposition(const SimulationParameters& p, double x, Lattice& lattice, RandomGenerator& generator) {
    PlacedComposition placed;
    PlaceComposition(p, x, generator, placed);
    return FinishComposition(p, placed, lattice);
}
