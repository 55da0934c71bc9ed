#include "RunComposition.h"

#include "CholesterolPlacement.h"
#include "CompositionScan.h"

#include <cstring>

namespace {

// The y band repeats the lattice along y (periodically when the halo is wider than Ny), the x
// band repeats the first H rows; the corner is clear.
void CopyHalo(const SimulationParameters& p, Lattice& lattice) {
    const std::int32_t nx = p.m_Nx;
    const std::int32_t ny = p.m_Ny;
    const std::int32_t halo = lattice.m_Halo;
    std::uint8_t** chol = lattice.m_ppChol;
    for (std::int32_t x = 0; x < nx; ++x) {
        std::uint8_t* row = chol[x];
        for (std::int32_t done = 0; done < halo;) {
            const std::int32_t chunk = halo - done < ny ? halo - done : ny;
            std::memcpy(row + ny + done, row + done, static_cast<std::size_t>(chunk));
            done += chunk;
        }
    }
    for (std::int32_t x = 0; x < halo; ++x) {
        std::memcpy(chol[nx + x], chol[x], static_cast<std::size_t>(ny));
        std::memset(chol[nx + x] + ny, 0, static_cast<std::size_t>(halo));
    }
}

}  // namespace

std::int32_t CholesterolCount(std::int32_t n, double x) {
    return static_cast<std::int32_t>(static_cast<double>(n) * x / (2.0 - x) + 0.5);
}

void PlaceComposition(const SimulationParameters& p, double x, RandomGenerator& generator, PlacedComposition& placed) {
    const std::int32_t n = LatticePointCount(p);
    RunResult& r = placed.result;
    r = RunResult{};
    r.Xc = x;
    r.mChol = CholesterolCount(n, x);
    r.mDPPC = (n - r.mChol) / 2;
    generator.Seed(static_cast<std::uint32_t>(generator.Next()));
    placed.bits.Reset(p.m_Nx, p.m_Ny);
    PlaceCholesterol(p, r.mChol, placed.bits, generator);
}

RunResult FinishComposition(const SimulationParameters& p, const PlacedComposition& placed, Lattice& lattice) {
    // Every byte of both grids is written here, so they need no clearing first.
    WriteCholesterolRows(p, placed.bits, lattice);
    CopyHalo(p, lattice);
    const LoCounts counts = MarkLoWindows(p, lattice);

    RunResult r = placed.result;
    r.nLo = counts.nLo;
    r.mLoChol = counts.mLoChol;
    const std::int32_t m = r.mChol + r.mDPPC;
    r.mLoDPPC = (r.nLo - r.mLoChol) / 2;
    r.mLdDPPC = r.mDPPC - r.mLoDPPC;
    r.mLdChol = r.mChol - r.mLoChol;
    r.mXLo = static_cast<double>(r.mLoDPPC + r.mLoChol) / static_cast<double>(m) * 100.0;
    r.AveMolVol = (static_cast<double>(r.mLdDPPC) * p.m_VLdDPPC + static_cast<double>(r.mLoDPPC) * p.m_VLoDPPC +
                   static_cast<double>(r.mLdChol) * p.m_VLdChol + static_cast<double>(r.mLoChol) * p.m_VLoChol) /
                  static_cast<double>(m);
    return r;
}

RunResult RunComposition(const SimulationParameters& p, double x, Lattice& lattice, RandomGenerator& generator) {
    thread_local PlacedComposition placed;
    PlaceComposition(p, x, generator, placed);
    return FinishComposition(p, placed, lattice);
}
