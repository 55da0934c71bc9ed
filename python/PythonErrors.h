#pragma once

namespace python {

// The simulation's errors as the Python exceptions the module documents: a parameter or a grid
// the simulation refuses is a ValueError, a lattice that does not fit in memory a MemoryError,
// any other failure of a run a RuntimeError; each with the simulation's own message.
void RegisterErrorTranslation();

}  // namespace python
