#include "python/ParametersBinding.h"

#include "core/ParameterLimits.h"
#include "core/ParameterTable.h"
#include "python/CallArguments.h"

#include <cmath>
#include <string>
#include <vector>

namespace py = pybind11;

namespace python {

namespace {

// The parameters a Parameters record holds: those of the core's table that a scan grid names,
// by their grid keys, in the table's order. The mode is the call's (sweep or picture).
const std::vector<const ParameterDescriptor*>& GridParameters() {
    static const std::vector<const ParameterDescriptor*> parameters = [] {
        std::vector<const ParameterDescriptor*> list;
        for (const ParameterDescriptor& parameter : kParameters) {
            if (!parameter.gridKey.empty()) list.push_back(&parameter);
        }
        return list;
    }();
    return parameters;
}

std::string KeyOf(const ParameterDescriptor& parameter) { return std::string(parameter.gridKey); }

// A Python value as the parameter's value: a whole number for a whole-number parameter, any
// finite number for the others (as the command line and the grid read them). The core checks
// the limits.
double Convert(const ParameterDescriptor& parameter, const py::handle& value) {
    const std::string key = KeyOf(parameter);
    if (parameter.kind == ParameterKind::Int) {
        // Beyond 2^53 the double is not exact, but it is refused all the same.
        return py::float_(WholeNumber(value, key)).cast<double>();
    }
    if (py::isinstance<py::bool_>(value)) throw py::type_error(key + " must be a number, not bool.");
    const double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::type_error(key + " must be a number, not " + TypeName(value) + ".");
    }
    if (!std::isfinite(v)) throw py::value_error(key + " must be a finite number, not " + FormatParameterValue(v) + ".");
    return v;
}

PythonParameters Make(const SimulationParameters& base, const py::kwargs& changes) {
    SimulationParameters record = base;
    for (auto [name, value] : changes) {
        const std::string key = py::str(name);
        const ParameterDescriptor* parameter = nullptr;
        for (const ParameterDescriptor* candidate : GridParameters()) {
            if (candidate->gridKey == key) parameter = candidate;
        }
        if (!parameter) {
            std::string keys;
            for (const ParameterDescriptor* known : GridParameters()) keys += (keys.empty() ? "" : ", ") + KeyOf(*known);
            throw py::type_error("Parameters has no parameter \"" + key + "\"; it knows " + keys + ".");
        }
        const double v = Convert(*parameter, value);
        if (auto problem = FindValueProblem(*parameter, v)) throw py::value_error(*problem);
        parameter->Set(record, v);
    }
    record.m_bDisplayImage = 0;
    if (auto problem = FindGivenParameterProblem(record)) throw py::value_error(problem->message);
    return PythonParameters{record};
}

py::object ValueObject(const ParameterDescriptor& parameter, const SimulationParameters& record) {
    if (parameter.kind == ParameterKind::Int) return py::int_(static_cast<long long>(parameter.Get(record)));
    return py::float_(parameter.Get(record));
}

// "nx=2000, ny=2000, ..., vlo_chol=0.66": the values as Python writes them.
std::string Arguments(const SimulationParameters& record) {
    std::string text;
    for (const ParameterDescriptor* parameter : GridParameters()) {
        text += (text.empty() ? "" : ", ") + KeyOf(*parameter) + "=" + std::string(py::repr(ValueObject(*parameter, record)));
    }
    return text;
}

// The class's docstring: its signature with the defaults, and what each parameter means.
std::string Documentation() {
    std::string text = "Parameters(*, " + Arguments(SimulationParameters{}) + ")\n\n";
    text += "The parameters of a run, by the keys of a scan grid, with the defaults and limits of the command line:\n\n";
    for (const ParameterDescriptor* parameter : GridParameters()) {
        text += "  " + KeyOf(*parameter) + std::string(10 - std::min<std::size_t>(parameter->gridKey.size(), 9), ' ') +
                std::string(parameter->meaning) + (parameter->kind == ParameterKind::Int ? " (a whole number)" : "") + "\n";
    }
    text += R"(
A value the simulation cannot run raises ValueError with the simulation's own message (a
lattice side beyond its limits, a window wider than the halo of a small lattice, ...); a value
of the wrong type raises TypeError. xchol is checked when a picture uses it. A record never
changes: replace() gives a new one, as_dict() its values by key.)";
    return text;
}

}  // namespace

void BindParameters(py::module_& module) {
    py::class_<PythonParameters> parameters(module, "Parameters", Documentation().c_str(), py::is_final());
    // The record is made whole by __new__, so that Parameters.__new__(Parameters), which skips
    // __init__, gives the defaults too and never memory that no constructor has filled. __init__
    // then finds the record made and leaves it as it is (pybind11 ignores a second __init__).
    parameters.def_static("__new__", [](const py::object&, const py::kwargs& values) { return Make(SimulationParameters{}, values); });
    parameters.def(py::init([](const py::kwargs& values) { return Make(SimulationParameters{}, values); }));
    for (const ParameterDescriptor* parameter : GridParameters()) {
        parameters.def_property_readonly(
            KeyOf(*parameter).c_str(),
            [parameter](const PythonParameters& self) { return ValueObject(*parameter, self.record); },
            std::string(parameter->meaning).c_str());
    }
    parameters.def(
        "replace", [](const PythonParameters& self, const py::kwargs& changes) { return Make(self.record, changes); },
        "A copy with the given parameters changed, checked as a new record is.");
    parameters.def(
        "as_dict",
        [](const PythonParameters& self) {
            py::dict values;
            for (const ParameterDescriptor* parameter : GridParameters()) values[py::str(KeyOf(*parameter))] = ValueObject(*parameter, self.record);
            return values;
        },
        "The values by key, in the grid's order; a scan grid takes this dict as it is.");
    parameters.def("__repr__", [](const PythonParameters& self) { return "raftmere.Parameters(" + Arguments(self.record) + ")"; });
    parameters.def(
        "__eq__", [](const PythonParameters& a, const PythonParameters& b) { return a.record == b.record; }, py::is_operator());
    parameters.def("__hash__", [](const PythonParameters& self) {
        py::list values;
        for (const ParameterDescriptor* parameter : GridParameters()) values.append(ValueObject(*parameter, self.record));
        return py::hash(py::tuple(values));
    });
}

}  // namespace python
