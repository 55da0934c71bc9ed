#include "core/Lattice.h"

#include "core/PrintfFormat.h"
#include "core/SimulationParameters.h"

#include <cstddef>
#include <memory>

namespace {

// One block per grid, rows laid end to end, so that the scan can stream through it; the row
// table points into the block.
std::uint8_t** AllocateGrid(std::int32_t rows, std::int32_t columns) {
    auto table = std::make_unique<std::uint8_t*[]>(static_cast<std::size_t>(rows));
    auto* block = new std::uint8_t[static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)];
    for (std::int32_t x = 0; x < rows; ++x) table[x] = block + static_cast<std::size_t>(x) * columns;
    return table.release();
}

void FreeGrid(std::uint8_t**& table) {
    if (table == nullptr) return;
    delete[] table[0];
    delete[] table;
    table = nullptr;
}

}  // namespace

Lattice::~Lattice() { ReleaseLattice(*this); }

void RebuildLattice(Lattice& lattice, std::int32_t nx, std::int32_t ny) {
    ReleaseLattice(lattice);
    const std::int32_t halo = HaloWidth(nx);
    const std::int32_t rows = nx + halo;
    const std::int32_t columns = ny + halo;
    lattice.m_ppChol = AllocateGrid(rows, columns);
    try {
        lattice.m_ppLo = AllocateGrid(rows, columns);
    } catch (...) {
        FreeGrid(lattice.m_ppChol);
        throw;
    }
    lattice.m_Nx = nx;
    lattice.m_Ny = ny;
    lattice.m_Halo = halo;
}

void ReleaseLattice(Lattice& lattice) {
    FreeGrid(lattice.m_ppChol);
    FreeGrid(lattice.m_ppLo);
    lattice.m_Nx = lattice.m_Ny = lattice.m_Halo = 0;
}

std::string LatticeMemoryMessage(std::int32_t nx, std::int32_t ny) {
    const std::int32_t halo = HaloWidth(nx);
    const double mebibytes = 2.0 * (nx + halo) * static_cast<double>(ny + halo) / (1024.0 * 1024.0);
    return FormatPrintf("Not enough memory for a lattice of %d x %d points (%.0f MiB). Choose a smaller Nx or Ny.",
                        nx, ny, mebibytes);
}
