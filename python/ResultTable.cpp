/*
 * Turns result rows into Python objects: a pandas DataFrame with one NumPy column per shown result
 * column, a dict for a single row, and a reader for a scan's CSV tables. The frame and the dict
 * walk the same column table with the same Shows filter and ColumnValueAsMeant, so a dict always
 * agrees with the matching row of the frame.
 */
#include "python/ResultTable.h"

#include <pybind11/numpy.h>

#include <string>

namespace py = pybind11;

namespace python {

py::object ResultFrame(const std::vector<ResultRow>& rows, bool withReplicate, bool withDomains,
                       ResultColumnTable columns) {
    const auto n = static_cast<py::ssize_t>(rows.size());
    py::dict frame;
    // fill writes each row's value into a fresh one-dimensional array without bounds checks,
    // casting it to the array's element type, then stores the array under name; the dict's
    // insertion order becomes the column order.
    const auto fill = [&](auto array, const std::string& name, const auto& valueOf) {
        using Value = typename decltype(array)::value_type;
        auto out = array.template mutable_unchecked<1>();
        for (py::ssize_t i = 0; i < n; ++i) out(i) = static_cast<Value>(valueOf(rows[static_cast<std::size_t>(i)]));
        frame[py::str(name)] = array;
    };
    if (withReplicate) fill(py::array_t<std::int64_t>(n), "replicate", [](const ResultRow& row) { return row.replicate; });
    for (const ResultColumn& column : columns) {
        if (!Shows(column, withDomains)) continue;
        const auto valueOf = [&column](const ResultRow& row) {
            return ColumnValueAsMeant(column, row.result, row.domains, row.latticePoints);
        };
        if (column.format == ColumnFormat::Count) {
            fill(py::array_t<std::int64_t>(n), std::string(column.name), valueOf);
        } else {
            fill(py::array_t<double>(n), std::string(column.name), valueOf);
        }
    }
    // A dict of equal-length arrays gives pandas one column per key.
    return py::module_::import("pandas").attr("DataFrame")(frame);
}

py::dict ResultDict(const ResultRow& row, bool withDomains, ResultColumnTable columns) {
    py::dict values;
    for (const ResultColumn& column : columns) {
        if (!Shows(column, withDomains)) continue;
        const double value = ColumnValueAsMeant(column, row.result, row.domains, row.latticePoints);
        // Count columns carry whole numbers as doubles; the int64 cast gives them as Python ints.
        values[py::str(std::string(column.name))] = column.format == ColumnFormat::Count
                                                        ? py::object(py::int_(static_cast<std::int64_t>(value)))
                                                        : py::object(py::float_(value));
    }
    return values;
}

py::object ReadTable(const py::object& source) {
    // round_trip makes pandas parse each float to exactly the double that was written, rather than
    // its faster, approximate parser.
    return py::module_::import("pandas").attr("read_csv")(source, py::arg("float_precision") = "round_trip");
}

}  // namespace python
