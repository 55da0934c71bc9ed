#include "python/ResultTable.h"

#include "core/DataLines.h"
#include "core/DomainTable.h"

#include <pybind11/numpy.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <variant>

namespace py = pybind11;

namespace python {

namespace {

// Where each column of the data file is in a result, in the order of its column header.
using ResultField = std::variant<double RunResult::*, std::int32_t RunResult::*>;
constexpr std::array<ResultField, 10> kResultFields{
    &RunResult::Xc,      &RunResult::mDPPC,   &RunResult::mChol, &RunResult::mLdDPPC, &RunResult::mLoDPPC,
    &RunResult::mLdChol, &RunResult::mLoChol, &RunResult::nLo,   &RunResult::mXLo,    &RunResult::AveMolVol,
};

constexpr std::size_t ColumnCount() {
    std::size_t count = 1;
    for (char c : std::string_view(kColumnHeader)) count += c == ',' ? 1 : 0;
    return count;
}
static_assert(ColumnCount() == kResultFields.size(), "each column of the data file needs its field");

// The column names of the data file's third line.
const std::vector<std::string>& ColumnNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        std::string_view header(kColumnHeader);
        header.remove_suffix(1);  // the line feed
        while (!header.empty()) {
            const std::size_t comma = header.find(',');
            list.emplace_back(header.substr(0, comma));
            header.remove_prefix(comma == std::string_view::npos ? header.size() : comma + 1);
        }
        return list;
    }();
    return names;
}

// The composition as a scan's tables give it: its 15 significant digits, read back.
double Meant(double xc) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, xc, std::chars_format::general, 15).ptr;
    double meant = xc;
    std::from_chars(text, end, meant);
    return meant;
}

double ValueOf(const RunResult& result, double RunResult::*field) {
    return field == &RunResult::Xc ? Meant(result.Xc) : result.*field;
}

}  // namespace

py::object ResultFrame(const std::vector<ResultRow>& rows, bool withReplicate, bool withDomains) {
    const auto n = static_cast<py::ssize_t>(rows.size());
    py::dict columns;
    if (withReplicate) {
        py::array_t<std::int64_t> replicate(n);
        auto out = replicate.mutable_unchecked<1>();
        for (py::ssize_t i = 0; i < n; ++i) out(i) = rows[static_cast<std::size_t>(i)].replicate;
        columns["replicate"] = replicate;
    }
    for (std::size_t c = 0; c < kResultFields.size(); ++c) {
        std::visit(
            [&](auto field) {
                using Value = std::conditional_t<std::is_same_v<decltype(field), double RunResult::*>, double, std::int64_t>;
                py::array_t<Value> column(n);
                auto out = column.template mutable_unchecked<1>();
                for (py::ssize_t i = 0; i < n; ++i) {
                    const RunResult& result = rows[static_cast<std::size_t>(i)].result;
                    if constexpr (std::is_same_v<Value, double>) {
                        out(i) = ValueOf(result, field);
                    } else {
                        out(i) = result.*field;
                    }
                }
                columns[py::str(ColumnNames()[c])] = column;
            },
            kResultFields[c]);
    }
    if (withDomains) {
        for (const DomainColumn& domainColumn : kDomainColumns) {
            const auto fill = [&](auto column) {
                auto out = column.template mutable_unchecked<1>();
                using Value = typename decltype(column)::value_type;
                for (py::ssize_t i = 0; i < n; ++i) {
                    out(i) = static_cast<Value>(domainColumn.value(rows[static_cast<std::size_t>(i)].domains));
                }
                columns[py::str(std::string(domainColumn.name))] = column;
            };
            if (domainColumn.integer) {
                fill(py::array_t<std::int64_t>(n));
            } else {
                fill(py::array_t<double>(n));
            }
        }
    }
    return py::module_::import("pandas").attr("DataFrame")(columns);
}

py::dict ResultDict(const ResultRow& row, bool withDomains) {
    const RunResult& result = row.result;
    py::dict values;
    for (std::size_t c = 0; c < kResultFields.size(); ++c) {
        std::visit(
            [&](auto field) {
                if constexpr (std::is_same_v<decltype(field), double RunResult::*>) {
                    values[py::str(ColumnNames()[c])] = ValueOf(result, field);
                } else {
                    values[py::str(ColumnNames()[c])] = result.*field;
                }
            },
            kResultFields[c]);
    }
    if (withDomains) {
        for (const DomainColumn& column : kDomainColumns) {
            const double value = column.value(row.domains);
            values[py::str(std::string(column.name))] =
                column.integer ? py::object(py::int_(static_cast<std::int64_t>(value))) : py::object(py::float_(value));
        }
    }
    return values;
}

py::object ReadTable(const py::object& source) {
    return py::module_::import("pandas").attr("read_csv")(source, py::arg("float_precision") = "round_trip");
}

}  // namespace python
