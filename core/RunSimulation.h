#pragma once

#include "core/CompositionPlacer.h"
#include "core/DrawingSurface.h"
#include "core/Lattice.h"
#include "core/LoDomains.h"
#include "core/RandomGenerator.h"
#include "core/RunResult.h"
#include "core/SimulationDataFile.h"
#include "core/SimulationParameters.h"

#include <string>
#include <vector>

// Told of each composition as soon as it is done, in order, on the thread of the run.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void OnCompositionDone(int k, int count, const RunResult& result, const std::string& line) = 0;
};

// Files a run writes besides its data file (a picture, tables, copies): they learn every
// composition, are written once the compositions are done and the picture is drawn, and are put
// in place together with the data file, so that a run that fails changes none of them.
class RunOutputs {
public:
    virtual ~RunOutputs() = default;
    // Whether the run counts the Lo domains of each composition (in the pass that marks its Lo
    // points) for OnComposition.
    virtual bool CountsDomains() const { return false; }
    // Each composition in order, with its domains when they are counted.
    virtual void OnComposition(const RunResult& result, const DomainStats* domains) = 0;
    // Writes every file beside its target (not committed) and returns them; they stay the
    // caller's and must live until the run returns. `dataFile` is the run's new data file,
    // complete, not yet in place (a regular one can be read back).
    virtual std::vector<ReplacingFile*> Prepare(const ReplacingFile& dataFile) = 0;
};

struct RunOptions {
    std::string dataFilePath = SimulationDataFile::kDefaultName;
    RunObserver* observer = nullptr;
    RunOutputs* outputs = nullptr;
};

// The whole run: refuse parameters the simulation cannot run, rebuild the lattice, create the
// data file with its three header lines, run one composition (picture mode) or the sweep of 51,
// write and echo the data lines or draw the lattice, put the complete file in place (with the
// files of options.outputs), show the closing message boxes and release the file.
//
// Throws a SimulationError (nothing shown, no "Data was saved" box) when the parameters are
// refused, the lattice cannot be allocated, the data file or a file of options.outputs cannot be
// created or written, the placement cannot finish, or the system refuses the run a thread. In
// every such case the earlier files stay as they were and nothing of the new ones is left.
void RunSimulation(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator,
                   DrawingSurface& surface, const RunOptions& options = {});

// The same run with the cholesterol placed by `placer` (the generator form uses the original).
void RunSimulation(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                   DrawingSurface& surface, const RunOptions& options = {});
