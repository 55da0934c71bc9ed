/*
 * Drives the repeated runs. It builds the picture, the run files and the optional progress report
 * once, and checks that the outputs can be written before any run. Then, for each run, it resets
 * these and calls RunSimulation with the same lattice.
 */
#include "cli/RunSeries.h"

#include "cli/ConsoleSurface.h"
#include "cli/PictureExport.h"
#include "cli/ProgressReport.h"
#include "cli/RunFiles.h"
#include "core/Lattice.h"
#include "core/RandomGenerator.h"
#include "core/RunSimulation.h"
#include "core/UniformPlacement.h"

#include <optional>

namespace cli {

void RunSeries(const CommandLineOptions& options, bool showProgress) {
    const SimulationParameters& p = options.parameters;
    std::optional<PictureExport> picture;
    // The picture is allocated first, so an image too large for memory fails before any file is
    // checked or any run is started.
    if (options.pngPath) picture.emplace(p);
    RunFiles files(options, picture ? &*picture : nullptr);
    files.CheckWritable();
    std::optional<ProgressReport> progress;
    if (showProgress) progress.emplace(options.runs);
    const RunOptions runOptions{options.outputPath, progress ? &*progress : nullptr, &files};

    Lattice lattice;
    RandomGenerator& generator = ProgramRandomGenerator();
    ConsoleSurface console;
    for (int run = 1; run <= options.runs; ++run) {
        if (progress) progress->StartRun(run);
        files.StartRun(run);
        DrawingSurface& surface = picture ? picture->StartRun() : console;
        if (options.generator == PlacementGenerator::Pcg64) {
            // With pcg64, each run gets a new placer built from the seed and the run number, so
            // its placement does not depend on earlier runs. Otherwise the program's generator
            // carries on from the run before.
            UniformPlacer placer(*options.seed, 1, static_cast<std::uint64_t>(run));
            RunSimulation(p, lattice, placer, surface, runOptions);
        } else {
            RunSimulation(p, lattice, generator, surface, runOptions);
        }
    }
}

}  // namespace cli
