#include "python/ParametersBinding.h"

#include "core/ParameterLimits.h"
#include "core/PrintfFormat.h"
#include "python/CallArguments.h"
#include "scan/ScanGrid.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace py = pybind11;

namespace python {

namespace {

// The parameters in the grid's order, with the grid's keys and defaults.
using ParameterValues = std::array<double, kScanParameterCount>;

const ParameterValues& Defaults() {
    static const ParameterValues defaults = [] {
        const ScanGrid grid = ParseScanGrid("", "defaults");
        ParameterValues values{};
        for (std::size_t i = 0; i < kScanParameterCount; ++i) values[i] = grid.ValueOf(1, i);
        return values;
    }();
    return defaults;
}

SimulationParameters RecordOf(const ParameterValues& values) {
    ScanGrid grid;
    for (std::size_t i = 0; i < kScanParameterCount; ++i) grid.values[i] = {values[i]};
    return grid.Set(1);
}

ParameterValues ValuesOf(const SimulationParameters& record) {
    // Members in the grid's order, the order of the data file's header.
    return {double(record.m_Nx), double(record.m_Ny), double(record.m_Dx), double(record.m_Dy), record.m_Xcrit,
            record.m_Xchol, record.m_VLdDPPC, record.m_VLoDPPC, record.m_VLdChol, record.m_VLoChol};
}

double Convert(const ScanParameter& parameter, const py::handle& value) {
    const std::string key(parameter.key);
    if (parameter.integer) {
        const py::int_ whole = WholeNumber(value, key);
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
        if (overflow != 0 || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            throw py::value_error(key + " = " + Text(whole) + " is out of range: a whole number here must fit 32 bits.");
        }
        return static_cast<double>(v);
    }
    if (py::isinstance<py::bool_>(value)) throw py::type_error(key + " must be a number, not bool.");
    const double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::type_error(key + " must be a number, not " + TypeName(value) + ".");
    }
    if (!std::isfinite(v)) throw py::value_error(key + " must be a finite number, not " + FormatPrintf("%g", v) + ".");
    return v;
}

// Refuses what no run can use, with the simulation's own message.
void Check(const SimulationParameters& record) {
    if (auto problem = FindParameterProblem(record)) throw py::value_error(problem->message);
    if (record.m_Dx < 1 || record.m_Dy < 1) {
        throw py::value_error(FormatPrintf("Domain size %d x %d is not allowed: the probe window must be at least "
                                           "1 point along x and along y.", record.m_Dx, record.m_Dy));
    }
}

PythonParameters Make(const ParameterValues& base, const py::kwargs& changes) {
    ParameterValues values = base;
    for (auto [name, value] : changes) {
        const std::string key = py::str(name);
        bool known = false;
        for (std::size_t i = 0; i < kScanParameterCount; ++i) {
            if (kScanParameters[i].key != key) continue;
            values[i] = Convert(kScanParameters[i], value);
            known = true;
        }
        if (!known) {
            std::string keys;
            for (const ScanParameter& parameter : kScanParameters) keys += (keys.empty() ? "" : ", ") + std::string(parameter.key);
            throw py::type_error("Parameters has no parameter \"" + key + "\"; it knows " + keys + ".");
        }
    }
    PythonParameters parameters{RecordOf(values)};
    Check(parameters.record);
    return parameters;
}

py::object ValueObject(const ScanParameter& parameter, double value) {
    if (parameter.integer) return py::int_(static_cast<long long>(value));
    return py::float_(value);
}

// "nx=2000, ny=2000, ..., vlo_chol=0.66": the values as Python would write them.
std::string Arguments(const ParameterValues& values) {
    std::string text;
    for (std::size_t i = 0; i < kScanParameterCount; ++i) {
        text += (text.empty() ? "" : ", ") + std::string(kScanParameters[i].key) + "=" +
                std::string(py::repr(ValueObject(kScanParameters[i], values[i])));
    }
    return text;
}

}  // namespace

void BindParameters(py::module_& module) {
    const std::string signature = "Parameters(*, " + Arguments(Defaults()) + ")";
    py::class_<PythonParameters> parameters(module, "Parameters", (signature + R"(

The parameters of a run, with the names of a scan grid's keys and the defaults of the
command line:

  nx, ny    lattice points along x and y (whole numbers)
  dx, dy    the probe window ("Domain"), in points (whole numbers)
  xcrit     critical cholesterol mole fraction at or above which a window is Lo
  xchol     cholesterol mole fraction of a picture (a sweep runs 0.00 to 0.50)
  vld_dppc, vlo_dppc, vld_chol, vlo_chol
            partial molecular volumes of DPPC and cholesterol in Ld and Lo, nm^3/molecule

A value the simulation cannot run raises ValueError with the simulation's own message (a
window wider than the halo of a small lattice, say); a value of the wrong type, TypeError.
xchol is checked when a picture uses it. A record never changes: replace() gives a new one.)")
                                                    .c_str());
    parameters.def(py::init([](const py::kwargs& values) { return Make(Defaults(), values); }));
    for (std::size_t i = 0; i < kScanParameterCount; ++i) {
        const ScanParameter parameter = kScanParameters[i];
        parameters.def_property_readonly(std::string(parameter.key).c_str(), [parameter, i](const PythonParameters& self) {
            return ValueObject(parameter, ValuesOf(self.record)[i]);
        });
    }
    parameters.def(
        "replace", [](const PythonParameters& self, const py::kwargs& changes) { return Make(ValuesOf(self.record), changes); },
        "replace(**changes) -> Parameters\n\nA copy with the given parameters changed, checked as a new record is.");
    parameters.def(
        "as_dict",
        [](const PythonParameters& self) {
            py::dict values;
            const ParameterValues v = ValuesOf(self.record);
            for (std::size_t i = 0; i < kScanParameterCount; ++i) values[py::str(std::string(kScanParameters[i].key))] = ValueObject(kScanParameters[i], v[i]);
            return values;
        },
        "as_dict() -> dict\n\nThe parameters by name, in the grid's order (a scan grid takes this dict as it is).");
    parameters.def("__repr__", [](const PythonParameters& self) { return "raftmere.Parameters(" + Arguments(ValuesOf(self.record)) + ")"; });
    parameters.def("__eq__", [](const PythonParameters& a, const PythonParameters& b) { return a.record == b.record; },
                   py::is_operator());
    parameters.def("__hash__", [](const PythonParameters& self) {
        py::tuple values(kScanParameterCount);
        const ParameterValues v = ValuesOf(self.record);
        for (std::size_t i = 0; i < kScanParameterCount; ++i) values[i] = py::float_(v[i]);
        return py::hash(values);
    });
}

}  // namespace python
