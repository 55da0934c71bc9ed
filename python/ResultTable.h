#pragma once

#include "core/LoDomains.h"
#include "core/ResultColumns.h"
#include "core/RunResult.h"

#include <pybind11/pybind11.h>

#include <vector>

namespace python {

// One composition of a run of a sweep or a picture.
struct ResultRow {
    int replicate = 1;
    RunResult result;
    DomainStats domains;  // labelled only when the call asked for domains
    double latticePoints = 0;  // Nx * Ny
};

// The results as a pandas DataFrame with the columns of `columns` (the domain columns when
// asked), in their order: the data file's, then those of raftmere-sim --domains and those of
// percolation; the run's
// replicate first when asked. Counts are int64, the rest float64, every value exact, except
// that Xc is the composition as meant (0.07, as runs.csv of a scan has it) rather than the
// 0.07000000000000001 of 7 * 0.01 the core computes with.
pybind11::object ResultFrame(const std::vector<ResultRow>& rows, bool withReplicate, bool withDomains,
                             ResultColumnTable columns = kResultColumns);

// One result by column name, the same columns and values as a row of ResultFrame.
pybind11::dict ResultDict(const ResultRow& row, bool withDomains, ResultColumnTable columns = kResultColumns);

// pandas.read_csv of a scan's table (a path, or a file object), every number read back exactly.
pybind11::object ReadTable(const pybind11::object& source);

}  // namespace python
