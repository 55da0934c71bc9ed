#include "RunComposition.h"

#include "CompositionScan.h"
#include "PrintfFormat.h"
#include "SimulationError.h"

#include <cstring>

namespace {

// The generator returns to its state after 2^32 draws; a placement still unfinished by then
// would only repeat draws that all found an occupied point.
constexpr std::uint64_t kPlacementAttemptLimit = std::uint64_t{1} << 31;  // two draws each

void ClearGrid(const Lattice& lattice, std::uint8_t** grid) {
    std::memset(grid[0], 0, static_cast<std::size_t>(lattice.Rows()) * static_cast<std::size_t>(lattice.Columns()));
}

void PlaceCholesterol(const SimulationParameters& p, std::int32_t mChol, Lattice& lattice,
                      RandomGenerator& generator) {
    const std::int32_t spanX = p.m_Nx - 1;
    const std::int32_t spanY = p.m_Ny - 1;
    std::uint8_t** chol = lattice.m_ppChol;
    std::int32_t placed = 0;
    std::uint64_t attempts = 0;
    while (placed < mChol) {
        if (++attempts > kPlacementAttemptLimit) {
            throw LatticeError(FormatPrintf(
                "The cholesterol cannot be placed: after 4294967296 random draws only %d of %d molecules "
                "found a free point on the %d x %d lattice, and the generator would only repeat those draws. "
                "Choose a smaller cholesterol mole fraction.",
                placed, mChol, p.m_Nx, p.m_Ny));
        }
        const std::int32_t i = (generator.Next() * spanX) / RandomGenerator::kMaxValue;
        const std::int32_t j = (generator.Next() * spanY) / RandomGenerator::kMaxValue;
        std::uint8_t& point = chol[i][j];
        if (point == 1) continue;
        point = 1;
        ++placed;
    }
}

// The y band repeats the lattice along y (periodically when the halo is wider than Ny), the x
// band repeats the first H rows; the corner stays clear.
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
    for (std::int32_t x = 0; x < halo; ++x) std::memcpy(chol[nx + x], chol[x], static_cast<std::size_t>(ny));
}

}  // namespace

std::int32_t CholesterolCount(std::int32_t n, double x) {
    return static_cast<std::int32_t>(static_cast<double>(n) * x / (2.0 - x) + 0.5);
}

RunResult RunComposition(const SimulationParameters& p, double x, Lattice& lattice, RandomGenerator& generator) {
    const std::int32_t n = LatticePointCount(p);
    ClearGrid(lattice, lattice.m_ppChol);

    RunResult r;
    r.Xc = x;
    r.mChol = CholesterolCount(n, x);
    r.mDPPC = (n - r.mChol) / 2;

    generator.Seed(static_cast<std::uint32_t>(generator.Next()));
    PlaceCholesterol(p, r.mChol, lattice, generator);
    CopyHalo(p, lattice);

    const LoCounts counts = MarkLoWindows(p, lattice);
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
