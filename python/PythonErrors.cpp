/*
 * Installs one pybind11 translator that rethrows the pending C++ exception and sets the matching
 * Python error with the C++ message. Catch clauses are tried in order, so a type must come before
 * any base of it that is also caught.
 */
#include "python/PythonErrors.h"

#include "core/SimulationError.h"
#include "scan/ScanGrid.h"

#include <pybind11/pybind11.h>

#include <exception>
#include <string>

namespace python {

void RegisterErrorTranslation() {
    // Exceptions this does not catch go on to pybind11's own translation (std::bad_alloc to
    // MemoryError, std::invalid_argument to ValueError, ...).
    pybind11::register_exception_translator([](std::exception_ptr error) {
        try {
            // The null check keeps rethrow_exception off an empty pointer; a rethrown exception
            // that no clause catches leaves the lambda for the next translator.
            if (error) std::rethrow_exception(error);
        } catch (const ParameterError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const scan::GridError& e) {
            std::string message = "the grid is refused, nothing was run:";
            for (const std::string& problem : e.Problems()) message += "\n  " + problem;
            PyErr_SetString(PyExc_ValueError, message.c_str());
        } catch (const LatticeMemoryError& e) {
            PyErr_SetString(PyExc_MemoryError, e.what());
        } catch (const SimulationError& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
        }
    });
}

}  // namespace python
