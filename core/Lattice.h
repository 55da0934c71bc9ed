#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One grid's storage: its bytes, rows laid end to end so that the scan can stream through them,
// and the table of its rows, which points into them.
struct LatticeGrid {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::unique_ptr<std::uint8_t*[]> rows;
};

// The cholesterol grid and the Lo grid: Nx + H rows (one per x) of Ny + H bytes (one per y),
// H being the halo width. Both row tables are null until the first rebuild; the grids own what
// the tables point to.
struct Lattice {
    std::uint8_t** m_ppChol = nullptr;
    std::uint8_t** m_ppLo = nullptr;
    // Shape of the grids as last built.
    std::int32_t m_Nx = 0;
    std::int32_t m_Ny = 0;
    std::int32_t m_Halo = 0;
    LatticeGrid m_CholGrid;
    LatticeGrid m_LoGrid;

    Lattice() = default;
    Lattice(const Lattice&) = delete;  // the row tables point into the lattice's own grids
    Lattice& operator=(const Lattice&) = delete;

    bool IsBuilt() const { return m_ppChol != nullptr; }
    std::int32_t Rows() const { return m_Nx + m_Halo; }
    std::int32_t Columns() const { return m_Ny + m_Halo; }
};

// Releases the previous grids whole and allocates new ones for nx by ny (the halo from nx).
// Throws std::bad_alloc, leaving the lattice released, when memory runs out.
void RebuildLattice(Lattice& lattice, std::int32_t nx, std::int32_t ny);

// Frees both grids and leaves both tables null; a released lattice is left as it is.
void ReleaseLattice(Lattice& lattice);

// What a run says when the lattice of nx by ny does not fit in memory.
std::string LatticeMemoryMessage(std::int32_t nx, std::int32_t ny);
