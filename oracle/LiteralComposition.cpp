/*
 * Builds one lattice composition the slow, literal way: it clears both grids, derives the molecule
 * counts from the fraction x, and scatters cholesterol by rejection sampling. It then copies a
 * halo so that windows wrap, marks each window whose local fraction reaches m_Xcrit as Lo, and
 * turns the counts into a RunResult. Both placement functions redraw occupied points and return
 * their attempt counts.
 */
#include "oracle/LiteralComposition.h"

#include <cstdint>

long long LiteralPlaceCholesterol(const SimulationParameters& p, int mChol, Lattice& lattice, RandomGenerator& generator) {
    const int Nx = p.m_Nx;
    const int Ny = p.m_Ny;
    std::uint8_t** chol = lattice.m_ppChol;
    long long attempts = 0;
    int placed = 0;
    while (placed < mChol) {
        ++attempts;
        // Integer scaling of each draw onto an index; e.g. Nx = 100 and a draw of 16384 give 16384
        // * 99 / 32767 = 49.
        const int i = (generator.Next() * (Nx - 1)) / 32767;
        const int j = (generator.Next() * (Ny - 1)) / 32767;
        // A collision still counts as an attempt.
        if (chol[i][j] == 1) continue;
        chol[i][j] = 1;
        ++placed;
    }
    return attempts;
}

long long LiteralPlaceCholesterolUniform(const SimulationParameters& p, int mChol, Lattice& lattice, pcg64& engine) {
    const auto Ny = static_cast<std::uint64_t>(p.m_Ny);
    const std::uint64_t points = static_cast<std::uint64_t>(p.m_Nx) * Ny;
    std::uint8_t** chol = lattice.m_ppChol;
    long long attempts = 0;
    int placed = 0;
    while (placed < mChol) {
        ++attempts;
        // One bounded draw picks among all Nx * Ny points, from 0 to points - 1, and is then split
        // into row and column; e.g. Ny = 10 and point 37 give i = 3, j = 7.
        const std::uint64_t point = engine(points);
        const std::uint64_t i = point / Ny;
        const std::uint64_t j = point % Ny;
        if (chol[i][j] == 1) continue;
        chol[i][j] = 1;
        ++placed;
    }
    return attempts;
}

RunResult LiteralRunComposition(const SimulationParameters& p, double x, Lattice& lattice,
                                RandomGenerator& generator) {
    const int Nx = p.m_Nx;
    const int Ny = p.m_Ny;
    const int Dx = p.m_Dx;
    const int Dy = p.m_Dy;
    const int N = Nx * Ny;
    const int H = HaloWidth(Nx);
    std::uint8_t** chol = lattice.m_ppChol;
    std::uint8_t** lo = lattice.m_ppLo;

    // 1. Clear, halo included.
    for (int y = 0; y < Ny + H; ++y) {
        for (int i = 0; i < Nx + H; ++i) {
            chol[i][y] = 0;
            lo[i][y] = 0;
        }
    }

    // 2. Molecule counts.
    const int mChol = static_cast<int>(static_cast<double>(N) * x / (2.0 - x) + 0.5);
    const int mDPPC = (N - mChol) / 2;

    // 3. Re-seed.
    generator.Seed(static_cast<std::uint32_t>(generator.Next()));

    // 4. Placement.
    LiteralPlaceCholesterol(p, mChol, lattice, generator);

    // 5. Halo copy: y band, then x band; the corner keeps its zeros.
    for (int y = 0; y < H; ++y) {
        for (int i = 0; i < Nx; ++i) chol[i][Ny + y] = chol[i][y];
    }
    for (int y = 0; y < Ny; ++y) {
        for (int i = 0; i < H; ++i) chol[Nx + i][y] = chol[i][y];
    }

    // 6. Window scan and Lo marking.
    for (int j = 0; j < Ny; ++j) {
        for (int i = 0; i < Nx; ++i) {
            int c = 0;
            for (int dy = 0; dy < Dy; ++dy) {
                for (int dx = 0; dx < Dx; ++dx) {
                    if (chol[i + dx][j + dy] == 1) ++c;
                }
            }
            // Counting each DPPC as two points, a window of Dx * Dy points with c cholesterol
            // holds c + (Dx * Dy - c) / 2 molecules, which gives this fraction; e.g. Dx = Dy = 4
            // and c = 4 give 8 / 20 = 0.4.
            const double local = (static_cast<double>(c) * 2.0) / static_cast<double>(Dx * Dy + c);
            if (local >= p.m_Xcrit) {
                for (int dy = 0; dy < Dy; ++dy) {
                    for (int dx = 0; dx < Dx; ++dx) lo[i + dx][j + dy] = 1;
                }
            }
        }
    }

    // 7. Counting over real points.
    int nLo = 0;
    int mLoChol = 0;
    for (int y = 0; y < Ny; ++y) {
        for (int i = 0; i < Nx; ++i) {
            if (lo[i][y] == 1) {
                ++nLo;
                if (chol[i][y] == 1) ++mLoChol;
            }
        }
    }

    // 8. Statistics.
    RunResult r;
    const int M = mChol + mDPPC;
    r.mDPPC = mDPPC;
    r.mChol = mChol;
    r.nLo = nLo;
    r.mLoChol = mLoChol;
    r.mLoDPPC = (nLo - mLoChol) / 2;
    r.mLdDPPC = mDPPC - r.mLoDPPC;
    r.mLdChol = mChol - mLoChol;
    r.mXLo = static_cast<double>(r.mLoDPPC + mLoChol) / static_cast<double>(M) * 100.0;
    r.AveMolVol = (static_cast<double>(r.mLdDPPC) * p.m_VLdDPPC + static_cast<double>(r.mLoDPPC) * p.m_VLoDPPC +
                   static_cast<double>(r.mLdChol) * p.m_VLdChol + static_cast<double>(r.mLoChol) * p.m_VLoChol) /
                  static_cast<double>(M);
    r.Xc = x;
    return r;
}
