/*
 * Binds scan and read_scan. Scan turns a dict or a grid file into a ScanGrid and runs every unit
 * on local threads inside a LongCall. A CollectingSink gathers the rows, reports the units that
 * have ended as progress, and serves the finished units back to a TableWriter. pandas then parses
 * the CSV texts that writer makes, so the DataFrames equal the files the scan command writes.
 * ReadScan instead checks a scan directory, parses the grid stored in its manifest, and reads each
 * table under a byte limit derived from that grid.
 */
#include "python/ScanBindings.h"

#include "core/Utf8Path.h"
#include "python/CallArguments.h"
#include "python/FileText.h"
#include "python/GridText.h"
#include "python/LongCall.h"
#include "python/ResultTable.h"
#include "scan/LocalScan.h"
#include "scan/ScanGrid.h"
#include "scan/ScanTables.h"
#include "scan/ScanUnits.h"
#include "scan/UnitQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace python {

namespace {

// Keeps the rows of the units as they come (what the scan's store would hold: a few bytes a
// row), tells the call how many units have ended, and gives the finished units to the tables.
class CollectingSink : public scan::UnitSink, public scan::UnitRowSource {
public:
    // One slot per unit, each empty until its first rows arrive, and one finished flag per unit,
    // all false at the start.
    CollectingSink(const scan::ScanGrid& grid, LongCall& call)
        : m_Grid(grid), m_Call(call), m_Rows(static_cast<std::size_t>(scan::UnitCount(grid))),
          m_Finished(m_Rows.size(), false) {}
    // Each unit's rows come from one thread at a time, into the unit's own vector.
    void Rows(std::int64_t unit, std::int64_t firstRow, std::span<const scan::StoredRow> rows) override {
        std::vector<scan::StoredRow>& stored = m_Rows[static_cast<std::size_t>(unit)];
        // Sized to the unit's full row count on first use, so rows arriving at any firstRow land
        // at their own index; firstRow plus rows.size() must not pass RowsPerUnit.
        if (stored.empty()) stored.resize(static_cast<std::size_t>(scan::RowsPerUnit(m_Grid)));
        std::copy(rows.begin(), rows.end(), stored.begin() + firstRow);
    }
    // Marks the unit and reports the units ended, finished plus failed, so progress reaches the
    // total even when some units fail.
    void Finished(std::int64_t unit) override {
        m_Finished[static_cast<std::size_t>(unit)] = true;
        ++m_FinishedCount;
        m_Call.Report(Ended());
    }
    // A failure is kept with the unit's description and still counts towards progress; Scan raises
    // only after RunUnitsLocally has returned.
    void Failed(std::int64_t unit, const std::string& reason) override {
        failures.push_back(scan::DescribeUnit(m_Grid, unit) + ": " + reason);
        m_Call.Report(Ended());
    }

    // The UnitRowSource side: the TableWriter asks whether a unit finished, then has its rows
    // rebuilt.
    bool Finished(std::int64_t unit) const override { return m_Finished[static_cast<std::size_t>(unit)]; }
    void ForEachRow(std::int64_t unit, const std::function<void(const scan::UnitRow&)>& row) const override {
        const scan::UnitRowBuilder builder(m_Grid, unit);
        const std::vector<scan::StoredRow>& stored = m_Rows[static_cast<std::size_t>(unit)];
        scan::UnitRow rebuilt;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            // Rebuild turns a compact stored row back into a full row of the grid; false means the
            // stored counts fit no row of this unit, and it is raised as a logic_error rather than
            // written.
            if (!builder.Rebuild(static_cast<std::int64_t>(i), stored[i], rebuilt)) {
                throw std::logic_error("the simulation gave counts it cannot give in " + scan::DescribeUnit(m_Grid, unit));
            }
            row(rebuilt);
        }
    }

    std::vector<std::string> failures;

private:
    // Both outcomes count: with 10 units, 7 finished and 1 failed, progress reads 8 of 10.
    std::int64_t Ended() const { return m_FinishedCount + static_cast<std::int64_t>(failures.size()); }
    const scan::ScanGrid& m_Grid;
    LongCall& m_Call;
    std::vector<std::vector<scan::StoredRow>> m_Rows;  // by unit
    std::vector<bool> m_Finished;  // written by Finished alone, whose calls never overlap
    std::int64_t m_FinishedCount = 0;
};

// runs.csv, summary.csv and clusters.csv (empty without domains = "distribution") of the
// finished units, as the scan command writes them.
struct TableTexts {
    std::string runs, summary, clusters;
};
// The writer appends its output to the three strings through the callbacks; sets go in order from
// 1 to SetCount, each read from source.
TableTexts TablesOf(const scan::ScanGrid& grid, const scan::UnitRowSource& source) {
    TableTexts texts;
    scan::TableWriter writer(grid, [&](const std::string& text) { texts.runs += text; },
                             [&](const std::string& text) { texts.summary += text; },
                             [&](const std::string& text) { texts.clusters += text; });
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) writer.WriteSet(set, source);
    return texts;
}

scan::ScanGrid GridOf(const py::object& grid) {
    // A dict goes to ReadGridDict; otherwise only str or os.PathLike is taken, so bytes or any
    // other type raises TypeError.
    if (py::isinstance<py::dict>(grid)) return ReadGridDict(grid.cast<py::dict>());
    const py::object os = py::module_::import("os");
    if (!py::isinstance<py::str>(grid) && !py::isinstance(grid, os.attr("PathLike"))) {
        throw py::type_error("grid must be a dict of a grid's keys or the path of a TOML grid file, not " +
                             std::string(py::str(py::type::handle_of(grid).attr("__name__"))) + ".");
    }
    // The file is read as raftmere-sim reads a grid given to it.
    const std::string name = py::str(os.attr("fsdecode")(grid));
    // fsdecode turns a PathLike into str with the file-system encoding; the one name serves as the
    // path and as the name in messages.
    return scan::ParseScanGrid(GridFileText(PathFromUtf8(name), name), name);
}

py::object Tables(const TableTexts& texts) {
    const py::object StringIO = py::module_::import("io").attr("StringIO");
    // An empty clusters text gives None rather than an empty frame.
    const py::object clusters = texts.clusters.empty() ? py::none() : ReadTable(StringIO(texts.clusters));
    return py::module_::import("raftmere").attr("ScanTables")(ReadTable(StringIO(texts.runs)),
                                                              ReadTable(StringIO(texts.summary)), clusters);
}

py::object Scan(const py::object& gridArgument, const py::object& threads, const py::object& progress) {
    const scan::ScanGrid grid = GridOf(gridArgument);
    int threadCount = ThreadCount(threads);
    // 0 means the default: one thread per core, and at least one, since hardware_concurrency may
    // return 0.
    if (threadCount == 0) threadCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CheckProgress(progress);

    const scan::Shard whole{};
    // The queue is built over the shard whole with the FinishedUnits none, so no unit is counted
    // as done before the run.
    const scan::FinishedUnits none(whole, scan::UnitCount(grid));
    scan::UnitQueue queue(whole, scan::UnitCount(grid), none);
    // The total is the unit count, the same units that Ended() counts.
    LongCall call(progress, scan::UnitCount(grid));
    CollectingSink sink(grid, call);
    TableTexts tables;
    call.Run([&] {
        // The work loop reads the same atomic stop flag that the LongCall sets, so Ctrl-C reaches
        // the units under way.
        scan::RunUnitsLocally(grid, queue, threadCount, sink, call.StopFlag());
        // After a stop this throws, so Run raises the interrupt instead of tables being built from
        // a partial scan.
        call.ThrowIfStopped();
        // Tables are built only when no unit failed; otherwise the error below is raised after Run
        // returns.
        if (sink.failures.empty()) tables = TablesOf(grid, sink);
    });
    // Raised back on the calling thread; the message counts the failures, such as "2 of 12 units
    // of the scan failed:", then lists each unit on its own line; pybind11 turns
    // std::runtime_error into RuntimeError.
    if (!sink.failures.empty()) {
        std::string message = std::to_string(sink.failures.size()) + " of " + std::to_string(scan::UnitCount(grid)) +
                              " units of the scan failed:";
        for (const std::string& failure : sink.failures) message += "\n  " + failure;
        throw std::runtime_error(message);
    }
    // pandas parses the texts here, on the calling thread, with the GIL held.
    return Tables(tables);
}

[[noreturn]] void RaiseFileNotFound(const std::string& reason, const std::string& name) {
    // Setting an (errno, message, filename) tuple makes Python build a FileNotFoundError with
    // errno, strerror and filename filled in; error_already_set then carries it out through
    // pybind11.
    PyErr_SetObject(PyExc_FileNotFoundError, py::make_tuple(ENOENT, reason, name).ptr());
    throw py::error_already_set();
}

// The most a row of runs.csv (and summary.csv, which has fewer rows) takes: some forty columns of
// at most 25 characters each, with room to spare.
constexpr std::size_t kTableBytesPerRow = 4096;

// The most bytes the tables of a scan of this grid can take.
std::size_t TableLimit(const scan::ScanGrid& grid) {
    // Unit count times rows per unit, taken in 64 bits.
    const auto rows = static_cast<std::uint64_t>(scan::UnitCount(grid)) * static_cast<std::uint64_t>(scan::RowsPerUnit(grid));
    // most caps the rows so that (most + 1) * kTableBytesPerRow cannot pass the largest size_t.
    const std::uint64_t most = std::numeric_limits<std::size_t>::max() / kTableBytesPerRow - 1;
    // The + 1 leaves room for the header line: 10 units of 51 rows allow (510 + 1) * 4096 =
    // 2,093,056 bytes.
    return static_cast<std::size_t>((std::min(rows, most) + 1) * kTableBytesPerRow);
}

// Every file is read as raftmere-sim reads a scan's files: regular files only, never waited on,
// each within what a scan of the grid in its manifest can have written.
py::object ReadScan(const py::object& directory) {
    const std::string name = py::str(py::module_::import("os").attr("fsdecode")(directory));
    const std::filesystem::path folder = PathFromUtf8(name);
    std::error_code error;
    // The error_code overloads return false on failure instead of throwing, so a path that cannot
    // be examined is also reported as no scan directory.
    if (!std::filesystem::is_directory(folder, error)) RaiseFileNotFound("no scan directory", name);
    // A stopped scan or a single shard lacks runs.csv, and the message says how to get one.
    if (!std::filesystem::exists(folder / "runs.csv", error)) {
        RaiseFileNotFound("the scan has no results yet (it was stopped, or it is one shard: resume it, or merge the shards)",
                          Utf8FromPath(folder / "runs.csv"));
    }
    // Read as merge reads a shard's manifest: with the grid reader, within a grid's bound.
    const std::string manifestName = Utf8FromPath(folder / "manifest.toml");
    const std::string manifestText = GridFileText(folder / "manifest.toml", manifestName);
    // Refused before any TOML parsing when larger than a grid may be.
    if (manifestText.size() > scan::kMaxGridBytes) {
        throw py::value_error("\"" + manifestName + "\" is larger than a manifest may be (at most " +
                              std::to_string(scan::kMaxGridBytes) + " bytes): it is not the file the scan wrote.");
    }
    // tomllib.loads raises TOMLDecodeError, a ValueError, on text that is not TOML.
    const py::dict manifest = py::module_::import("tomllib").attr("loads")(manifestText);
    // The grid must be a TOML string; it is parsed again with the grid parser, by the same rules
    // as a grid file.
    if (!manifest.contains("grid") || !py::isinstance<py::str>(manifest["grid"])) {
        throw py::value_error("\"" + manifestName + "\" names no grid: it is not a scan's manifest.");
    }
    const scan::ScanGrid grid = scan::ParseScanGrid(manifest["grid"].cast<std::string>(), manifestName);
    // The limit comes from the manifest's grid, so a table larger than a scan of that grid could
    // write is refused unread.
    const std::size_t limit = TableLimit(grid);
    const py::object StringIO = py::module_::import("io").attr("StringIO");
    const py::object runs = ReadTable(StringIO(ScanFileText(folder / "runs.csv", limit, "runs.csv")));
    const py::object summary = ReadTable(StringIO(ScanFileText(folder / "summary.csv", limit, "summary.csv")));
    // clusters.csv is read only when the grid asks for a size distribution; otherwise any such
    // file is ignored.
    const py::object clusters = grid.sizeDistribution
                                    ? ReadTable(StringIO(ScanFileText(folder / "clusters.csv", limit, "clusters.csv")))
                                    : py::none();
    return py::module_::import("raftmere").attr("ScanDirectory")(runs, summary, manifest, clusters);
}

}  // namespace

void BindScans(py::module_& module) {
    // Every argument default is None, which the helpers resolve: ThreadCount and then Scan give
    // one thread per core, and CheckProgress accepts None for no callback.
    module.def("scan", &Scan, py::arg("grid"), py::arg("threads") = py::none(), py::arg("progress") = py::none(),
               R"(Runs every parameter set of a grid, as "raftmere-sim scan" does; returns ScanTables(runs, summary, clusters).

grid      a dict with a grid file's keys, such as
              {"nx": 200, "ny": 200, "dx": [3, 5, 7],
               "xcrit": {"from": 0.30, "to": 0.40, "step": 0.05}, "replicates": 5}
          (numbers, lists, ranges, ties such as "dy": "dx", zip, mode, replicates,
          generator, seed, domains, plot; NumPy arrays and numbers wherever lists and
          numbers go), or the path of a TOML grid file.
threads   units run at once (default: one per core).
progress  called as progress(done, total) with units done, on the calling thread.

runs and summary are pandas DataFrames equal to the runs.csv and summary.csv that
"raftmere-sim scan" writes for the same grid (no files are written here). A grid with an
error raises ValueError listing every problem, before anything runs; a dict's problems are
named by key and place ("dx[2]: ...", counting from 0). A grid file is read as
raftmere-sim reads one: a FIFO, a device or a directory raises OSError at once (it is never
waited on or read), a file larger than a grid may be ValueError (it is not read whole), one
that cannot be read OSError. Units that fail (a lattice that does not fit in memory, say) raise
RuntimeError naming them, once the others have ended. The simulation runs without the GIL;
Ctrl-C gives up the units under way and raises KeyboardInterrupt.)");
    module.def("read_scan", &ReadScan, py::arg("directory"),
               R"(Loads the directory a "raftmere-sim scan" wrote; returns ScanDirectory(runs, summary, manifest, clusters).

runs and summary are pandas DataFrames of runs.csv and summary.csv (numbers read back
exactly); manifest is manifest.toml as a dict. A directory without results (a scan that was
stopped, or one shard) raises FileNotFoundError. The files are read as raftmere-sim reads a
scan's files: a FIFO, a device or a directory in their place raises OSError at once, and a
file larger than a scan of the manifest's grid can write raises ValueError unread.)");
}

}  // namespace python
