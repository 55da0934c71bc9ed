/*
 * Allocates and frees the lattice's cholesterol and Lo byte grids. Each grid is one contiguous
 * block plus a table of row pointers into it. RebuildLattice publishes both tables and the shape,
 * ReleaseLattice clears them, and LatticeMemoryMessage sizes a rebuild that failed.
 */
#include "core/Lattice.h"

#include "format/PrintfFormat.h"
#include "core/SimulationParameters.h"

#include <cstddef>

namespace {

// The bytes are left as they come; every composition clears what it uses.
LatticeGrid AllocateGrid(std::int32_t rows, std::int32_t columns) {
    LatticeGrid grid;
    grid.rows = std::make_unique_for_overwrite<std::uint8_t*[]>(static_cast<std::size_t>(rows));
    grid.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(rows) *
                                                                static_cast<std::size_t>(columns));
    // Row x starts x times columns bytes in: with 4 columns, row 2 starts at byte 8.
    for (std::int32_t x = 0; x < rows; ++x) grid.rows[x] = grid.bytes.get() + static_cast<std::size_t>(x) * columns;
    return grid;
}

}  // namespace

void RebuildLattice(Lattice& lattice, std::int32_t nx, std::int32_t ny) {
    ReleaseLattice(lattice);
    const std::int32_t halo = HaloWidth(nx);
    const std::int32_t rows = nx + halo;
    const std::int32_t columns = ny + halo;
    LatticeGrid chol = AllocateGrid(rows, columns);
    LatticeGrid lo = AllocateGrid(rows, columns);
    // Both grids are allocated before either is moved in, so a bad_alloc on the second leaves the
    // lattice released.
    lattice.m_CholGrid = std::move(chol);
    lattice.m_LoGrid = std::move(lo);
    lattice.m_ppChol = lattice.m_CholGrid.rows.get();
    lattice.m_ppLo = lattice.m_LoGrid.rows.get();
    lattice.m_Nx = nx;
    lattice.m_Ny = ny;
    lattice.m_Halo = halo;
}

void ReleaseLattice(Lattice& lattice) {
    lattice.m_ppChol = lattice.m_ppLo = nullptr;
    lattice.m_CholGrid = {};
    lattice.m_LoGrid = {};
    lattice.m_Nx = lattice.m_Ny = lattice.m_Halo = 0;
}

std::string LatticeMemoryMessage(std::int32_t nx, std::int32_t ny) {
    const std::int32_t halo = HaloWidth(nx);
    // Two grids of one byte per point, halo included, counted in double so the product cannot
    // overflow an int32.
    const double mebibytes = 2.0 * (nx + halo) * static_cast<double>(ny + halo) / (1024.0 * 1024.0);
    return FormatPrintf("Not enough memory for a lattice of %d x %d points (%.0f MiB). Choose a smaller Nx or Ny.",
                        nx, ny, mebibytes);
}
