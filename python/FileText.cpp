/*
 * Reads a grid file or a scan file through the scan readers and turns their C++ exceptions into
 * Python exceptions. A system error with a code becomes OSError(errno, reason, name), which Python
 * narrows to a subclass; a file that is not regular becomes IsADirectoryError when it is a
 * directory, else a plain OSError with a message; other failures keep the reader's text.
 */
#include "python/FileText.h"

#include "core/Utf8Path.h"
#include "scan/RegularFileText.h"
#include "scan/ScanGrid.h"
#include "scan/SystemFileError.h"

#include <pybind11/pybind11.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace py = pybind11;

namespace python {

namespace {

// OSError(errno, reason, filename), which Python turns into the subclass of that errno
// (FileNotFoundError for ENOENT, ...).
[[noreturn]] void RaiseSystemError(int code, const std::string& reason, const std::string& name) {
    PyErr_SetObject(PyExc_OSError, py::make_tuple(code, reason, name).ptr());
    throw py::error_already_set();
}

// A FIFO, a device, a socket or a directory: a directory as Python's own open() reports it, the
// others with the reader's message.
[[noreturn]] void RaiseNotRegular(const std::filesystem::path& path, const std::string& message, const std::string& name) {
    std::error_code ignored;
    // A failed is_directory check counts as not a directory, so the reader's message is raised
    // instead.
    if (std::filesystem::is_directory(path, ignored)) RaiseSystemError(EISDIR, std::generic_category().message(EISDIR), name);
    PyErr_SetString(PyExc_OSError, message.c_str());
    throw py::error_already_set();
}

}  // namespace

std::string GridFileText(const std::filesystem::path& path, const std::string& name) {
    try {
        return scan::ReadGridText(path);
    } catch (const scan::GridError& refused) {
        // The first listed problem is preferred to what(); an empty list falls back to what().
        const std::string message = refused.Problems().empty() ? refused.what() : refused.Problems().front();
        try {
            // The grid error may wrap the reader's own exception; rethrowing the nested one
            // chooses the OSError form, and anything without an errno falls through to the plain
            // message below.
            std::rethrow_if_nested(refused);
        } catch (const scan::NotRegularFileError&) {
            RaiseNotRegular(path, message, name);
        } catch (const SystemFileError& error) {
            if (error.Code()) RaiseSystemError(error.Code().value(), error.Code().message(), name);
        } catch (const std::exception&) {
        }
        PyErr_SetString(PyExc_OSError, message.c_str());
        throw py::error_already_set();
    }
}

std::string ScanFileText(const std::filesystem::path& path, std::size_t limit, const std::string& what) {
    const std::string name = Utf8FromPath(path);
    std::string text;
    try {
        text = scan::ReadRegularFileText(path, limit);
    } catch (const scan::NotRegularFileError& error) {
        RaiseNotRegular(path, "\"" + name + "\" is " + error.Kind() + ", not a regular file; a scan's " + what + " is one.", name);
    } catch (const SystemFileError& error) {
        if (error.Code()) RaiseSystemError(error.Code().value(), error.Code().message(), name);
        PyErr_SetString(PyExc_OSError, ("\"" + name + "\" " + error.what()).c_str());
        throw py::error_already_set();
    }
    // A text longer than limit means the file exceeds what the scan writes, so it is refused
    // before any parsing.
    if (text.size() > limit) {
        throw py::value_error("\"" + name + "\" is larger than the " + what + " of this scan can be (at most " +
                              std::to_string(limit) + " bytes): it is not the file the scan wrote.");
    }
    return text;
}

}  // namespace python
