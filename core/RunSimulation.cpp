#include "core/RunSimulation.h"

#include "core/DataLines.h"
#include "core/ParameterLimits.h"
#include "core/CompositionSeries.h"
#include "core/RunDisplay.h"
#include "core/SimulationError.h"

#include <new>
#include <system_error>

namespace {

void Run(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer, DrawingSurface& surface,
         const RunOptions& options) {
    RunPens pens(surface);
    // The lattice and the series' buffers come before the file: a lattice that does not fit in
    // memory costs no file.
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    CompositionSeries series(p, lattice, placer);
    SimulationDataFile file(options.dataFilePath);
    file.WriteLine(FormatLatticeHeader(p));
    file.WriteLine(FormatVolumeHeader(p));
    file.WriteLine(kColumnHeader);
    const bool pictureMode = p.m_bDisplayImage != 0;
    std::string line;
    const int count = series.Count();
    const bool countDomains = options.outputs && options.outputs->CountsDomains();
    DomainStats domains;
    int y = kEchoFirstY;
    for (int k = 0; k < count; ++k) {
        const RunResult result = countDomains ? series.Next(domains) : series.Next();
        if (options.outputs) options.outputs->OnComposition(result, countDomains ? &domains : nullptr);
        line = FormatDataLine(result);
        if (!pictureMode) {
            file.WriteLine(line);
            if (k % 2 == 0) EchoLine(surface, line, y);
        }
        y += kEchoStepY;
        if (options.observer) options.observer->OnCompositionDone(k, count, result, line);
    }
    if (pictureMode) DrawLattice(surface, lattice, p, pens.Cholesterol(), pens.Lo());
    // The message says the data is saved, so every file must be complete and in place before it
    // is shown. Until here a failure leaves the earlier files as they were.
    std::vector<ReplacingFile*> others;
    if (options.outputs) others = options.outputs->Prepare(file.Complete());
    file.Commit(others);
    ShowRunMessages(surface, pictureMode, line);
}  // the data file stays held by the run until its boxes are closed

}  // namespace

void RunSimulation(const SimulationParameters& p, Lattice& lattice, RandomGenerator& generator,
                   DrawingSurface& surface, const RunOptions& options) {
    OriginalPlacer placer(generator);
    RunSimulation(p, lattice, placer, surface, options);
}

void RunSimulation(const SimulationParameters& p, Lattice& lattice, CompositionPlacer& placer,
                   DrawingSurface& surface, const RunOptions& options) {
    CheckParameters(p);
    try {
        Run(p, lattice, placer, surface, options);
    } catch (const std::bad_alloc&) {
        ReleaseLattice(lattice);
        throw LatticeMemoryError(LatticeMemoryMessage(p.m_Nx, p.m_Ny));
    } catch (const std::system_error& error) {
        throw RunSystemError(std::string("The run stopped: ") + error.what() + ".");
    } catch (const ReplacingFileError& error) {
        throw DataFileError(error.what());  // a file of options.outputs
    }
}
