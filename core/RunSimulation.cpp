#include "core/RunSimulation.h"

#include "core/DataLines.h"
#include "core/ParameterLimits.h"
#include "format/PrintfFormat.h"
#include "core/CompositionSeries.h"
#include "core/RunDisplay.h"
#include "core/SimulationError.h"

#include <new>
#include <system_error>

namespace {

std::string OutOfMemoryMessage(const SimulationParameters& p) {
    const std::int32_t halo = HaloWidth(p.m_Nx);
    const double mebibytes = 2.0 * (p.m_Nx + halo) * static_cast<double>(p.m_Ny + halo) / (1024.0 * 1024.0);
    return FormatPrintf("Not enough memory for a lattice of %d x %d points (%.0f MiB). Choose a smaller Nx or Ny.",
                        p.m_Nx, p.m_Ny, mebibytes);
}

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
    int y = kEchoFirstY;
    for (int k = 0; k < count; ++k) {
        const RunResult result = series.Next();
        line = FormatDataLine(result);
        if (!pictureMode) {
            file.WriteLine(line);
            if (k % 2 == 0) EchoLine(surface, line, y);
        }
        y += kEchoStepY;
        if (options.observer) options.observer->OnCompositionDone(k, count, result, line);
    }
    if (pictureMode) DrawLattice(surface, lattice, p, pens.Cholesterol(), pens.Lo());
    // The message says the data is saved, so the file must be complete and in place before it
    // is shown. Until here a failure leaves the earlier data file as it was.
    file.Commit();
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
        throw LatticeError(OutOfMemoryMessage(p));
    } catch (const std::system_error& error) {
        throw RunSystemError(std::string("The run stopped: ") + error.what() + ".");
    }
}
