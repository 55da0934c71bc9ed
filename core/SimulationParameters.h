#pragma once

#include <cstdint>

// The eleven values that define a run. Every start of the program begins with these defaults;
// nothing of the record is ever stored.
struct SimulationParameters {
    std::int32_t m_Nx = 2000;  // lattice points along x (horizontal in the picture)
    std::int32_t m_Ny = 2000;  // lattice points along y
    std::int32_t m_Dx = 5;     // probe window ("Domain") width
    std::int32_t m_Dy = 5;     // probe window height
    double m_Xchol = 0.12;     // cholesterol mole fraction of picture mode
    double m_Xcrit = 0.35;     // critical mole fraction at or above which a window is Lo
    std::int32_t m_bDisplayImage = 0;  // nonzero: picture mode; zero: sweep mode
    double m_VLdDPPC = 1.223;  // partial molecular volumes, nm^3/molecule
    double m_VLoDPPC = 1.2;
    double m_VLdChol = 0.63;
    double m_VLoChol = 0.66;

    bool operator==(const SimulationParameters&) const = default;
};

// Copies the eleven values between any two holders that name them as the record does (the
// view and the settings dialog keep them as members of their own).
template <typename From, typename To>
void CopyParameters(const From& from, To& to) {
    to.m_Nx = from.m_Nx;
    to.m_Ny = from.m_Ny;
    to.m_Dx = from.m_Dx;
    to.m_Dy = from.m_Dy;
    to.m_Xchol = from.m_Xchol;
    to.m_Xcrit = from.m_Xcrit;
    to.m_bDisplayImage = from.m_bDisplayImage;
    to.m_VLdDPPC = from.m_VLdDPPC;
    to.m_VLoDPPC = from.m_VLoDPPC;
    to.m_VLdChol = from.m_VLdChol;
    to.m_VLoChol = from.m_VLoChol;
}

// Quantities a run derives from the record once, at its start.

// N: the number of real lattice points. Only meaningful when it fits 32 bits (see CheckParameters).
std::int32_t LatticePointCount(const SimulationParameters& p);

// H: Nx / 2 up to Nx = 100, 100 above; the halo width on both axes.
std::int32_t HaloWidth(std::int32_t nx);

// 800 / N points along the axis, never below 1.
std::int32_t PitchAlongX(const SimulationParameters& p);
std::int32_t PitchAlongY(const SimulationParameters& p);

// 1 in picture mode, 51 in sweep mode.
int CompositionCount(const SimulationParameters& p);

// Picture mode: m_Xchol; sweep mode: k * 0.01 for k = 0 to 50.
double CompositionOfStep(const SimulationParameters& p, int k);

constexpr int kSweepCompositionCount = 51;
