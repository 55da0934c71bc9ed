#include "python/PythonErrors.h"

#include "core/SimulationError.h"
#include "scan/ScanGrid.h"

#include <pybind11/pybind11.h>

#include <exception>

namespace python {

void RegisterErrorTranslation() {
    // Exceptions this does not catch go on to pybind11's own translation (std::bad_alloc to
    // MemoryError, std::invalid_argument to ValueError, ...).
    pybind11::register_exception_translator([](std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const ParameterError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const GridError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const LatticeMemoryError& e) {
            PyErr_SetString(PyExc_MemoryError, e.what());
        } catch (const SimulationError& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
        }
    });
}

}  // namespace python
