#pragma once

#include <cstdint>

// The values of one composition, in the column order of the data file.
struct RunResult {
    double Xc = 0.0;           // composition of this run
    std::int32_t mDPPC = 0;    // DPPC molecules
    std::int32_t mChol = 0;    // cholesterol molecules
    std::int32_t mLdDPPC = 0;  // DPPC in Ld
    std::int32_t mLoDPPC = 0;  // DPPC in Lo
    std::int32_t mLdChol = 0;  // cholesterol in Ld
    std::int32_t mLoChol = 0;  // cholesterol in Lo
    std::int32_t nLo = 0;      // real lattice points marked Lo
    double mXLo = 0.0;         // percentage of molecules in Lo
    double AveMolVol = 0.0;    // average molecular volume, nm^3/molecule

    bool operator==(const RunResult&) const = default;
};
