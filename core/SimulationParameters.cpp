/*
 * Derives the run's lattice size, halo, picture pitches and compositions from the parameter
 * record.
 */
#include "core/SimulationParameters.h"

#include <algorithm>

std::int32_t LatticePointCount(const SimulationParameters& p) { return p.m_Nx * p.m_Ny; }

// Nx = 60 gives 30; Nx = 101 or more gives 100.
std::int32_t HaloWidth(std::int32_t nx) { return nx <= 100 ? nx / 2 : 100; }

// Integer division: Nx = 2000 gives 0, which is raised to 1.
std::int32_t PitchAlongX(const SimulationParameters& p) { return std::max(800 / p.m_Nx, 1); }

std::int32_t PitchAlongY(const SimulationParameters& p) { return std::max(800 / p.m_Ny, 1); }

int CompositionCount(const SimulationParameters& p) {
    return p.m_bDisplayImage ? 1 : kSweepCompositionCount;
}

double CompositionOfStep(const SimulationParameters& p, int k) {
    // In sweep mode k = 50 gives 0.5.
    return p.m_bDisplayImage ? p.m_Xchol : static_cast<double>(k) * 0.01;
}
