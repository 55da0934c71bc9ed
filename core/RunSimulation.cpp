#include "RunSimulation.h"

#include "DataLines.h"
#include "ParameterLimits.h"
#include "PrintfFormat.h"
#include "CompositionSeries.h"
#include "RunDisplay.h"
#include "SimulationError.h"

#include <new>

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
    // The lattice comes before the file, so that a lattice that does not fit in memory leaves
    // the previous data file as it was.
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    SimulationDataFile file(options.dataFilePath);
    const bool pictureMode = p.m_bDisplayImage != 0;
    std::string line;
    try {
        file.WriteLine(FormatLatticeHeader(p));
        file.WriteLine(FormatVolumeHeader(p));
        file.WriteLine(kColumnHeader);
        CompositionSeries series(p, lattice, placer);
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
        // The message says the data is saved, so it must be in the file before it is shown.
        file.Flush();
    } catch (...) {
        file.Discard();
        throw;
    }
    ShowRunMessages(surface, pictureMode, line);
    file.Close();
}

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
    }
}
