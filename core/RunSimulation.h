#pragma once

#include "core/CompositionPlacer.h"
#include "core/DrawingSurface.h"
#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/RunResult.h"
#include "core/SimulationDataFile.h"
#include "core/SimulationParameters.h"

#include <string>

// Told of each composition as soon as it is done, in order, on the thread of the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void OnCompositionDone(int k, int count, const RunResult& result, const std::string& line) = 0;
};

struct RunOptions {
    std::string dataFilePath = SimulationDataFile::kDefaultName;
    RunObserver* observer = nullptr;
};

// The whole run: refuse parameters the simulation cannot run, rebuild the lattice, create the
// data file with its three header lines, run one composition (picture mode) or the sweep of 51,
// write and echo the data lines or draw the lattice, put the complete file in place, show the
// closing message boxes and release the file.
//
// Throws a SimulationError (nothing shown, no "Data was saved" box) when the parameters are
// refused, the lattice cannot be allocated, the data file cannot be created or written, the
// placement cannot finish, or the system refuses the run a thread. In every such case the
// earlier data file stays as it was and nothing of the new one is left.
void RunSimulation(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator,
                   DrawingSurface& surface, const RunOptions& options = {});

// The same run with the cholesterol placed by `placer` (the generator form uses the original).
void RunSimulation(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                   DrawingSurface& surface, const RunOptions& options = {});
