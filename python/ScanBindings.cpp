#include "python/ScanBindings.h"

#include "python/CallArguments.h"
#include "python/GridText.h"
#include "python/LongCall.h"
#include "python/ResultTable.h"
#include "scan/LocalScan.h"
#include "scan/ScanGrid.h"
#include "scan/ScanTables.h"
#include "scan/ScanUnits.h"
#include "scan/UnitQueue.h"

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace python {

namespace {

// Keeps the units as they end and tells the call how many have.
class CollectingSink : public scan::UnitSink {
public:
    CollectingSink(const scan::ScanGrid& grid, LongCall& call) : m_Grid(grid), m_Call(call) {}
    void Finished(const scan::UnitRecord& record) override {
        records.push_back(record);
        m_Call.Report(Ended());
    }
    void Failed(std::int64_t unit, const std::string& reason) override {
        failures.push_back(scan::DescribeUnit(m_Grid, unit) + ": " + reason);
        m_Call.Report(Ended());
    }
    std::vector<scan::UnitRecord> records;
    std::vector<std::string> failures;

private:
    std::int64_t Ended() const { return static_cast<std::int64_t>(records.size() + failures.size()); }
    const scan::ScanGrid& m_Grid;
    LongCall& m_Call;
};

scan::ScanGrid GridOf(const py::object& grid) {
    if (py::isinstance<py::dict>(grid)) return scan::ParseScanGrid(GridTextOf(grid.cast<py::dict>()), "grid");
    const py::object os = py::module_::import("os");
    if (!py::isinstance<py::str>(grid) && !py::isinstance(grid, os.attr("PathLike"))) {
        throw py::type_error("grid must be a dict of a grid's keys or the path of a TOML grid file, not " +
                             std::string(py::str(py::type::handle_of(grid).attr("__name__"))) + ".");
    }
    // Python reads the file, so that a file that cannot be read raises the OSError it should.
    const py::object path = py::module_::import("pathlib").attr("Path")(grid);
    const std::string text = py::str(path.attr("read_text")(py::arg("encoding") = "utf-8"));
    return scan::ParseScanGrid(text, py::str(os.attr("fspath")(grid)));
}

py::object Tables(const std::string& runsCsv, const std::string& summaryCsv) {
    const py::object StringIO = py::module_::import("io").attr("StringIO");
    return py::module_::import("raftmere").attr("ScanTables")(ReadTable(StringIO(runsCsv)), ReadTable(StringIO(summaryCsv)));
}

py::object Scan(const py::object& gridArgument, const py::object& threads, const py::object& progress) {
    const scan::ScanGrid grid = GridOf(gridArgument);
    int threadCount = ThreadCount(threads);
    if (threadCount == 0) threadCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CheckProgress(progress);

    std::vector<std::int64_t> units;
    for (std::int64_t unit = 0; unit < scan::UnitCount(grid); ++unit) units.push_back(unit);
    LongCall call(progress, static_cast<std::int64_t>(units.size()));
    CollectingSink sink(grid, call);
    scan::UnitQueue queue(std::move(units));
    scan::ScanTableTexts tables;
    call.Run([&] {
        scan::RunUnitsLocally(grid, queue, threadCount, sink, call.StopFlag());
        call.ThrowIfStopped();
        if (sink.failures.empty()) tables = scan::FormatScanTables(grid, sink.records);
    });
    if (!sink.failures.empty()) {
        std::string message = std::to_string(sink.failures.size()) + " of " + std::to_string(scan::UnitCount(grid)) +
                              " units of the scan failed:";
        for (const std::string& failure : sink.failures) message += "\n  " + failure;
        throw std::runtime_error(message);
    }
    return Tables(tables.runsCsv, tables.summaryCsv);
}

py::object ReadScan(const py::object& directory) {
    const py::object folder = py::module_::import("pathlib").attr("Path")(directory);
    if (!folder.attr("is_dir")().cast<bool>()) {
        const py::object error = py::module_::import("builtins").attr("FileNotFoundError");
        PyErr_SetObject(error.ptr(), py::make_tuple(ENOENT, "no scan directory", py::str(folder)).ptr());
        throw py::error_already_set();
    }
    const py::object runs = folder / py::str("runs.csv");
    if (!runs.attr("is_file")().cast<bool>()) {
        const py::object error = py::module_::import("builtins").attr("FileNotFoundError");
        PyErr_SetObject(error.ptr(), py::make_tuple(ENOENT,
                                                    "the scan has no results yet (it was stopped, or it is one shard: "
                                                    "resume it, or merge the shards)",
                                                    py::str(runs)).ptr());
        throw py::error_already_set();
    }
    const py::object manifestFile = py::module_::import("builtins").attr("open")(folder / py::str("manifest.toml"), "rb");
    py::object manifest;
    try {
        manifest = py::module_::import("tomllib").attr("load")(manifestFile);
    } catch (...) {
        manifestFile.attr("close")();
        throw;
    }
    manifestFile.attr("close")();
    return py::module_::import("raftmere").attr("ScanDirectory")(ReadTable(runs), ReadTable(folder / py::str("summary.csv")),
                                                                 manifest);
}

}  // namespace

void BindScans(py::module_& module) {
    module.def("scan", &Scan, py::arg("grid"), py::arg("threads") = py::none(), py::arg("progress") = py::none(),
               R"(Runs every parameter set of a grid, as "raftmere-sim scan" does; returns ScanTables(runs, summary).

grid      a dict with a grid file's keys, such as
              {"nx": 200, "ny": 200, "dx": [3, 5, 7],
               "xcrit": {"from": 0.30, "to": 0.40, "step": 0.05}, "replicates": 5}
          (numbers, lists, ranges, mode, replicates, generator, seed), or the path of a
          TOML grid file.
threads   units run at once (default: one per core).
progress  called as progress(done, total) with units done, on the calling thread.

runs and summary are pandas DataFrames equal to the runs.csv and summary.csv that
"raftmere-sim scan" writes for the same grid (no files are written here). A grid with an
error raises ValueError listing every problem, before anything runs; a grid file that
cannot be read, OSError. Units that fail (a lattice that does not fit in memory, say) raise
RuntimeError naming them, once the others have ended. The simulation runs without the GIL;
Ctrl-C gives up the units under way and raises KeyboardInterrupt.)");
    module.def("read_scan", &ReadScan, py::arg("directory"),
               R"(Loads the directory a "raftmere-sim scan" wrote; returns ScanDirectory(runs, summary, manifest).

runs and summary are pandas DataFrames of runs.csv and summary.csv (numbers read back
exactly); manifest is manifest.toml as a dict. A directory without results (a scan that was
stopped, or one shard) raises FileNotFoundError.)");
}

}  // namespace python
