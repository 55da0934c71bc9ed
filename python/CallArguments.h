#pragma once

#include "core/CompositionPlacer.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace python {

// The arguments the module's calls share, checked as raftmere-sim checks its options; a value
// no run can use raises ValueError, one of the wrong type TypeError.

struct GeneratorChoice {
    PlacementGenerator generator = PlacementGenerator::Original;
    std::uint64_t seed = 0;
};
// "original" (no seed) or "pcg64" with a seed from 0 to 2**64 - 1.
GeneratorChoice ChooseGenerator(const std::string& generator, const pybind11::object& seed);

// None (0: one thread per core) or 1 to 1024.
int ThreadCount(const pybind11::object& threads);

// The number of runs: a whole number from 1, as raftmere-sim --runs takes it.
int RunCount(const pybind11::object& runs);

// A switch such as domains: True or False (NumPy's bool as well). Nothing else is taken for one,
// not 1, 5.5, "yes" or None: TypeError naming `what`.
bool Switch(const pybind11::handle& value, const std::string& what);

// What a call's domains argument asks for: True or False (as Switch takes them). Every call
// reads it here, so that a further choice (a text naming it) is one more case in one place.
enum class DomainCounting { Off, Count };
DomainCounting DomainsArgument(const pybind11::handle& value);

// None or a callable.
void CheckProgress(const pybind11::object& progress);

// The Python type's name of a value ("float").
std::string TypeName(const pybind11::handle& value);

// A whole number (an int, or what has __index__ as NumPy's integers have) as a Python int;
// anything else, True and False included, raises TypeError naming `what`.
pybind11::int_ WholeNumber(const pybind11::handle& value, const std::string& what);

// An int as Python writes it.
std::string Text(const pybind11::int_& whole);

}  // namespace python
