#pragma once

#include "core/ResultColumns.h"
#include "core/RunResult.h"
#include "core/SimulationParameters.h"

#include <string>
#include <string_view>

// The lines of "Simulation Data.txt", each with its line feed, formatted with a full stop.

// "Lattice  %d x %d   Domain  %d x %d   Xcrit=%5.2f\n"
std::string FormatLatticeHeader(const SimulationParameters& p);

// "VLdDPPC=%8.5f  VLoDPPC=%8.5f  VLdChol=%8.5f   VLoChol=%8.5f\n"
std::string FormatVolumeHeader(const SimulationParameters& p);

// The column names: 66 bytes with the line feed. The data file's format is fixed; the result
// table's DataFile columns must be these, in this order (FormatDataLine writes them).
inline constexpr char kColumnHeader[] = "Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol\n";
static_assert(NamesDataFileColumns(std::string_view(kColumnHeader, sizeof kColumnHeader - 2)),
              "the result table's DataFile columns must be the data file's, in its order");

// "%6.3f,  %d,  %d,  %d,  %d, %d, %d, %d, %8.5f,  %10.7f\n"
std::string FormatDataLine(const RunResult& r);
