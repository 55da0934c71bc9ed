// The Python module raftmere: runs, pictures and scans of the simulation from Python, exactly as
// raftmere-sim computes them, as pandas DataFrames and NumPy arrays.

#include "RaftmereVersion.h"
#include "python/ParametersBinding.h"
#include "python/PythonErrors.h"
#include "python/RunBindings.h"
#include "python/ScanBindings.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace {

// A named tuple of the module, with its own docstring.
void AddResultType(py::module_& module, const char* name, const py::tuple& fields, const char* doc) {
    // Built at call time through Python's collections module, so each result type is an ordinary
    // tuple subclass with named fields; setting __module__ lets pickling find it as
    // raftmere.<name>, where the last line of this function stores it.
    py::object type = py::module_::import("collections").attr("namedtuple")(name, fields);
    type.attr("__module__") = "raftmere";
    type.attr("__doc__") = doc;
    module.attr(name) = type;
}

}  // namespace

PYBIND11_MODULE(raftmere, module) {
    module.doc() = R"(Liquid-ordered domains in a DPPC/cholesterol membrane: the simulation of Raftmere.

    Parameters   the parameters of a run (nx, ny, dx, dy, xcrit, xchol, volumes)
    sweep        the 51 compositions 0.00 to 0.50 -> pandas.DataFrame
    picture      one composition with its lattice -> Picture (result, line, NumPy grids)
    scan         every set of a parameter grid -> ScanTables (runs, summary DataFrames)
    read_scan    a directory written by "raftmere-sim scan" -> ScanDirectory
    restart_generator
                 starts the original generator afresh

Numbers are those of raftmere-sim to the bit. Long calls release the GIL, can report their
progress, and stop on Ctrl-C with KeyboardInterrupt.)";
    module.attr("__version__") = RAFTMERE_VERSION;
    // The translator is registered once for the process and is used whenever any bound function
    // throws, so every call of this module raises the documented Python exceptions.
    python::RegisterErrorTranslation();
    // picture(), scan() and read_scan() import raftmere and read these attributes on every call,
    // so the names and field orders given here must match the arguments those functions pass.
    AddResultType(module, "Picture", py::make_tuple("result", "line", "cholesterol", "lo"),
                  "Picture(result, line, cholesterol, lo): what picture() returns.");
    AddResultType(module, "ScanTables", py::make_tuple("runs", "summary", "clusters"),
                  "ScanTables(runs, summary, clusters): the tables of a scan as DataFrames, what scan() returns; "
                  "clusters is None unless the grid has domains = \"distribution\".");
    AddResultType(module, "ScanDirectory", py::make_tuple("runs", "summary", "manifest", "clusters"),
                  "ScanDirectory(runs, summary, manifest, clusters): a scan's directory, what read_scan() returns; "
                  "clusters is None unless the grid has domains = \"distribution\".");
    // Parameters is registered before the functions that take it, so their generated signatures
    // can show the registered type name rather than the C++ one.
    python::BindParameters(module);
    python::BindRuns(module);
    python::BindScans(module);
}
