#pragma once

#include <cstdint>
#include <string>

// The cholesterol grid and the Lo grid: Nx + H rows (one per x) of Ny + H bytes (one per y),
// H being the halo width. Both tables are null until the first rebuild.
struct Lattice {
    std::uint8_t** m_ppChol = nullptr;
    std::uint8_t** m_ppLo = nullptr;
    // Shape of the grids as last built.
    std::int32_t m_Nx = 0;
    std::int32_t m_Ny = 0;
    std::int32_t m_Halo = 0;

    Lattice() = default;
    Lattice(const Lattice&) = delete;
    Lattice& operator=(const Lattice&) = delete;
    ~Lattice();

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
