/*
 * Binds sweep, picture and restart_generator. Sweep and Picture check every argument with the GIL
 * held, then hand RunOneAfterAnother to a LongCall, which runs it on a work thread while the
 * caller waits without the GIL; each composition checks the stop flag and reports progress. One
 * process-wide mutex serializes all runs and the generator restart, since they share one random
 * generator and worker pool. Picture then gives its lattice to a capsule, so its NumPy arrays can
 * view the lattice's grids and keep it alive.
 */
#include "python/RunBindings.h"

#include "core/DataLines.h"
#include "core/Lattice.h"
#include "core/ParameterLimits.h"
#include "core/RandomGenerator.h"
#include "core/ReplicateRuns.h"
#include "core/WorkerPool.h"
#include "python/CallArguments.h"
#include "python/LongCall.h"
#include "python/ParametersBinding.h"
#include "python/ResultTable.h"

#include <pybind11/numpy.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace py = pybind11;

namespace python {

namespace {

// Runs of this process share the program's generator and worker pool; calls from several Python
// threads take turns.
std::mutex& ProgramRunMutex() {
    // A function-local static is built on first use, which C++ makes thread-safe, and is the one
    // mutex of the whole process.
    static std::mutex mutex;
    return mutex;
}

// `runs` runs of p one after the other on `lattice`, as "raftmere-sim --runs N" does them: the
// original generator continues the process's one sequence, pcg64 gives run r the stream of
// (seed, set 1, replicate r). Runs on the call's work thread.
// With withDomains each composition's Lo domains are labelled too, as --domains does.
std::vector<ResultRow> RunOneAfterAnother(const SimulationParameters& p, const GeneratorChoice& choice, int runs,
                                          int threads, bool withDomains, Lattice& lattice, LongCall& call) {
    // Held for the whole of the runs, so two calls never interleave draws from the shared
    // generator; RestartGenerator takes the same lock.
    std::lock_guard lock(ProgramRunMutex());
    std::vector<ResultRow> rows;
    std::optional<WorkerPool> ownPool;
    // A positive thread count gives this call a pool of its own, destroyed on return; 0 uses the
    // shared pool.
    if (threads > 0) ownPool.emplace(threads);
    // The set number is fixed at 1, so pcg64 streams follow the command line's (seed, set 1,
    // replicate r).
    const ReplicatePlacement placement{choice.generator, choice.seed, 1, &ProgramRandomGenerator()};
    RunReplicates(p, lattice, ownPool ? *ownPool : SharedWorkerPool(), placement, 1, runs,
                  [&](int run, CompositionSeries& series) {
                      for (int k = 0; k < series.Count(); ++k) {
                          // Checked before each composition: a stop throws WorkStopped out of the
                          // series callback, so the work ends between two compositions.
                          call.ThrowIfStopped();
                          // The point count goes with each row to ColumnValueAsMeant when the
                          // columns are built.
                          ResultRow row{run, {}, {}, static_cast<double>(LatticePointCount(p))};
                          row.result = withDomains ? series.Next(row.domains) : series.Next();
                          rows.push_back(row);
                          // Progress counts compositions over all runs: with 51 compositions and
                          // runs = 3 the total is 153, and the last report is 153.
                          call.Report(static_cast<std::int64_t>(rows.size()));
                      }
                  });
    return rows;
}

py::object Sweep(const PythonParameters& parameters, const std::string& generator, const py::object& seed,
                 const py::object& runCount, const py::object& threads, const py::object& progress,
                 const py::object& withDomains) {
    SimulationParameters p = parameters.record;
    // Zero keeps picture mode off, so the run covers every composition.
    p.m_bDisplayImage = 0;
    const GeneratorChoice choice = ChooseGenerator(generator, seed);
    const int runs = RunCount(runCount);
    const bool domains = DomainsArgument(withDomains) == DomainCounting::Count;
    const int threadCount = ThreadCount(threads);
    CheckProgress(progress);
    // Every argument is checked before the lattice is made or the GIL is released, so a bad
    // argument raises at once with nothing run.
    CheckParameters(p);
    Lattice lattice;
    // The product is taken in 64 bits, so runs times compositions cannot overflow an int.
    LongCall call(progress, static_cast<std::int64_t>(runs) * CompositionCount(p));
    std::vector<ResultRow> rows;
    // rows is written on the work thread and read here only after Run has returned.
    call.Run([&] { rows = RunOneAfterAnother(p, choice, runs, threadCount, domains, lattice, call); });
    // The replicate column appears only with more than one run.
    return ResultFrame(rows, runs > 1, domains);
}

// A read-only view of one grid's real points, [y, x] as the picture shows them (x across, y
// down); `owner` keeps the lattice.
py::array GridView(const std::uint8_t* block, const Lattice& lattice, const py::capsule& owner) {
    // Shape (ny, nx) with strides (1, Columns()): a step in y moves one byte and a step in x moves
    // Columns() bytes, so the view reads the lattice's storage as [y, x] without copying.
    const auto rowBytes = static_cast<py::ssize_t>(lattice.Columns());
    py::array_t<std::uint8_t> view({static_cast<py::ssize_t>(lattice.m_Ny), static_cast<py::ssize_t>(lattice.m_Nx)},
                                   {py::ssize_t{1}, rowBytes}, block, owner);
    // Read-only, so Python cannot write into the simulation's grid through the view.
    view.attr("setflags")(py::arg("write") = false);
    return view;
}

py::object Picture(const PythonParameters& parameters, const std::string& generator, const py::object& seed,
                   const py::object& threads, const py::object& withDomains) {
    SimulationParameters p = parameters.record;
    // One selects picture mode: the single composition at xchol, read below through rows.front().
    p.m_bDisplayImage = 1;
    const GeneratorChoice choice = ChooseGenerator(generator, seed);
    const bool domains = DomainsArgument(withDomains) == DomainCounting::Count;
    const int threadCount = ThreadCount(threads);
    CheckParameters(p);
    // The unique_ptr owns the lattice until the capsule takes it, so an exception from the run
    // still frees it.
    auto lattice = std::make_unique<Lattice>();
    // No callback and a total of 1: a picture reports no progress, yet Ctrl-C can still stop it.
    LongCall call(py::none(), 1);
    std::vector<ResultRow> rows;
    call.Run([&] { rows = RunOneAfterAnother(p, choice, 1, threadCount, domains, *lattice, call); });
    const RunResult& result = rows.front().result;

    // The arrays are views of the lattice's own grids, which they keep alive: nothing is copied.
    const Lattice& grids = *lattice;
    // The capsule deletes the lattice once the last array that refers to it is gone; release()
    // comes only after the capsule exists, so a failure while making the capsule still leaves the
    // unique_ptr to free it.
    py::capsule owner(lattice.get(), [](void* held) { delete static_cast<Lattice*>(held); });
    lattice.release();
    // Both views share the one capsule, so the lattice lives until neither array is left.
    py::array cholesterol = GridView(grids.m_ppChol[0], grids, owner);
    py::array lo = GridView(grids.m_ppLo[0], grids, owner);
    // Picture is the named tuple that module init stored on raftmere.
    return py::module_::import("raftmere").attr("Picture")(ResultDict(rows.front(), domains), FormatDataLine(result),
                                                           cholesterol, lo);
}

void RestartGenerator() {
    // The GIL is released before waiting for the mutex, so other Python threads keep running while
    // a run under way finishes.
    py::gil_scoped_release release;
    std::lock_guard lock(ProgramRunMutex());
    // kInitialState gives the state the generator has at program start, so the next
    // original-generator run matches raftmere-sim's first.
    ProgramRandomGenerator().Seed(RandomGenerator::kInitialState);
}

}  // namespace

void BindRuns(py::module_& module) {
    // Defaults are Python objects, so None reaches the C++ as a py::object, and the CallArguments
    // helpers decide what it means.
    module.def("sweep", &Sweep, py::arg("params"), py::arg("generator") = "original",
               py::arg("seed") = py::none(), py::arg("runs") = 1, py::arg("threads") = py::none(),
               py::arg("progress") = py::none(), py::arg("domains") = false,
               R"(The sweep of 51 compositions, 0.00 to 0.50, as raftmere-sim runs it; returns a pandas DataFrame.

One row per composition with the columns of the data file (Xc, mDPPC, mChol, mLdDPPC,
mLoDPPC, mLdChol, mLoChol, nLo, mXLo, AveMolVol); with runs > 1 one row per run and
composition, numbered in the column "replicate" from 1. The numbers are those of
"raftmere-sim --runs N" with the same arguments, to the bit: the counts as integers, mXLo
and AveMolVol as the exact doubles the data file rounds, and Xc as meant (0.07, as a scan's
runs.csv has it).

generator  "original": the desktop program's 15-bit generator. It continues one sequence
           across the calls of this process (sweeps and pictures), as pressing R again does in
           the desktop program; restart_generator() starts it afresh, so that the next run is
           the first one raftmere-sim makes.
           "pcg64": uniform positions over the whole lattice; needs seed. Run r uses the
           stream of (seed, r), whatever ran before.
seed       a whole number from 0 to 2**64 - 1, for pcg64 only.
runs       the number of runs, one after the other.
threads    threads that share each composition (default: one per core); results do not
           depend on it.
progress   called as progress(done, total) with compositions done, on the calling thread.
domains    True adds the Lo domains of each composition, the columns of raftmere-sim
           --domains: lo_points, domains, largest, mean_size (NaN without Lo points),
           spans_x and spans_y (1 when one domain touches both edges across, or down), then
           those of percolation a scan's runs.csv has: spans_either, spans_both,
           clusters_per_site and mean_size_finite.

The simulation runs without the GIL. Ctrl-C stops it between two compositions and raises
KeyboardInterrupt (the original generator is then left where the stopped run got to).
Raises ValueError for arguments no run can use, MemoryError when the lattice does not fit.)");
    module.def("picture", &Picture, py::arg("params"), py::arg("generator") = "original",
               py::arg("seed") = py::none(), py::arg("threads") = py::none(), py::arg("domains") = false,
               R"(One composition at params.xchol, as "raftmere-sim --picture" runs it; returns a Picture.

Picture.result  the composition's result: a dict with the data file's columns.
Picture.line    its line as the data file writes it (what raftmere-sim prints).
Picture.cholesterol, Picture.lo
                uint8 NumPy arrays of shape (ny, nx), 1 where a point holds cholesterol or
                lies in Lo: [y, x], as the desktop program draws it (x across, y down), so
                matplotlib's imshow shows the same picture. They are read-only views of the
                simulation's own grids, not copies.

generator, seed, threads and domains as for sweep() (the domain columns join the result's
dict); the original generator continues the process's
sequence here too. Raises ValueError when xchol (or any parameter) cannot be run.)");
    module.def("restart_generator", &RestartGenerator,
               R"(Starts the original generator afresh (state 1, as at program start).

The next sweep or picture is then the one that raftmere-sim makes first for the same
parameters; without it, the runs of this process continue one sequence.)");
}

}  // namespace python
