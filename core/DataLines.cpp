/*
 * Turns the run's parameters and each composition's result into the lines of the data file: two
 * header lines, then one comma-separated line per composition, each built by FormatPrintf.
 */
#include "core/DataLines.h"

#include "format/PrintfFormat.h"

std::string FormatLatticeHeader(const SimulationParameters& p) {
    return FormatPrintf("Lattice  %d x %d   Domain  %d x %d   Xcrit=%5.2f\n", p.m_Nx, p.m_Ny, p.m_Dx, p.m_Dy,
                        p.m_Xcrit);
}

std::string FormatVolumeHeader(const SimulationParameters& p) {
    return FormatPrintf("VLdDPPC=%8.5f  VLoDPPC=%8.5f  VLdChol=%8.5f   VLoChol=%8.5f\n", p.m_VLdDPPC, p.m_VLoDPPC,
                        p.m_VLdChol, p.m_VLoChol);
}

std::string FormatDataLine(const RunResult& r) {
    // The ten values go in the order of kColumnHeader's names.
    return FormatPrintf("%6.3f,  %d,  %d,  %d,  %d, %d, %d, %d, %8.5f,  %10.7f\n", r.Xc, r.mDPPC, r.mChol, r.mLdDPPC,
                        r.mLoDPPC, r.mLdChol, r.mLoChol, r.nLo, r.mXLo, r.AveMolVol);
}
