#pragma once

#include <string>

// The parts of raftmere-sim's help texts that name the parameters, written from the parameter
// table so that a new parameter appears in them by its table entry alone.

namespace cli {

// The options of the switches ("--picture", the Modes section) or of the valued parameters (the
// Parameters section), in the record's order: each option with its value in a column of 21, its
// help lines from the table (the default and the maximum filled in), the following lines
// indented to that column. Every line ends in '\n'.
std::string ParameterOptionsHelp(bool switches);

// The scan help's paragraph on the grid's parameter keys: "Each of nx, ny, ... and vlo_chol is a
// number, ...", ending in "Further keys:", wrapped at 93 columns.
std::string GridParametersHelp();

}  // namespace cli
