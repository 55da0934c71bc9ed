/*
 * Converts and checks the Python arguments the module's calls share, raising ValueError for a
 * value out of range and TypeError for a wrong type. Each whole number passes through WholeNumber
 * first, which accepts anything with __index__ but not bools, and is then narrowed with CPython's
 * overflow-reporting conversions before its range is checked. Switch alone decides booleans, and
 * DomainsArgument is built on it.
 */
#include "python/CallArguments.h"

#include <limits>

namespace py = pybind11;

namespace python {

namespace {

constexpr int kMostThreads = 1024;

}  // namespace

GeneratorChoice ChooseGenerator(const std::string& generator, const py::object& seed) {
    GeneratorChoice choice;
    if (generator == "pcg64") {
        choice.generator = PlacementGenerator::Pcg64;
    } else if (generator != "original") {
        throw py::value_error("generator \"" + generator + "\" is not known: give \"original\" or \"pcg64\".");
    }
    // These two checks make the seed and the generator agree, so a None seed past them always
    // means the original generator.
    if (choice.generator == PlacementGenerator::Pcg64 && seed.is_none()) {
        throw py::value_error("generator \"pcg64\" needs a seed (a whole number): the seed makes the run reproducible.");
    }
    if (choice.generator == PlacementGenerator::Original && !seed.is_none()) {
        throw py::value_error("seed needs generator \"pcg64\": the original generator always continues its one sequence.");
    }
    if (seed.is_none()) return choice;
    const py::int_ whole = WholeNumber(seed, "seed");
    // A negative value or one beyond 64 bits makes the conversion set a Python error instead of
    // wrapping; it is cleared so that only the ValueError below propagates.
    const unsigned long long value = PyLong_AsUnsignedLongLong(whole.ptr());
    if (PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error("seed = " + Text(whole) +
                              " is not allowed: the seed is a whole number from 0 to 18446744073709551615.");
    }
    choice.seed = value;
    return choice;
}

int ThreadCount(const py::object& threads) {
    if (threads.is_none()) return 0;
    const py::int_ whole = WholeNumber(threads, "threads");
    int overflow = 0;
    // The overflow flag catches ints beyond long long, which the range test alone cannot see; 0 or
    // 2000 fail the range test.
    const long long value = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    if (overflow != 0 || value < 1 || value > kMostThreads) {
        throw py::value_error("threads = " + Text(whole) + " is not allowed: give 1 to " +
                              std::to_string(kMostThreads) + ", or None for one per core.");
    }
    return static_cast<int>(value);
}

int RunCount(const py::object& runs) {
    const py::int_ whole = WholeNumber(runs, "runs");
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    if (overflow != 0 || value < 1 || value > std::numeric_limits<int>::max()) {
        throw py::value_error("runs = " + Text(whole) + " is not allowed: the number of runs must be from 1 to " +
                              std::to_string(std::numeric_limits<int>::max()) + ".");
    }
    return static_cast<int>(value);
}

bool Switch(const py::handle& value, const std::string& what) {
    if (py::isinstance<py::bool_>(value)) return value.cast<bool>();
    const std::string type = Py_TYPE(value.ptr())->tp_name;
    // NumPy's bool scalar is not a Python bool, so it is recognised by either type name and read
    // by its truth value.
    if (type == "numpy.bool_" || type == "numpy.bool") return PyObject_IsTrue(value.ptr()) == 1;
    throw py::type_error(what + " must be True or False, not " + TypeName(value) + ".");
}

DomainCounting DomainsArgument(const py::handle& value) {
    return Switch(value, "domains") ? DomainCounting::Count : DomainCounting::Off;
}

void CheckProgress(const py::object& progress) {
    if (!progress.is_none() && !PyCallable_Check(progress.ptr())) {
        throw py::type_error("progress must be a callable taking (done, total), or None.");
    }
}

std::string TypeName(const py::handle& value) { return py::str(py::type::handle_of(value).attr("__name__")); }

py::int_ WholeNumber(const py::handle& value, const std::string& what) {
    // bool is tested first because it is an int subclass with __index__, so True would otherwise
    // pass as 1.
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr())) {
        throw py::type_error(what + " must be a whole number (int), not " + TypeName(value) + ".");
    }
    // PyNumber_Index returns a new reference, stolen here, or null with a Python error set, which
    // error_already_set carries up.
    const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!whole) throw py::error_already_set();
    return py::reinterpret_borrow<py::int_>(whole);
}

std::string Text(const py::int_& whole) { return py::repr(whole); }

}  // namespace python
