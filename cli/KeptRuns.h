#pragma once

#include <string>

// The name under which run `run` of `runs` is kept: the run number, zero-padded to the width
// of `runs`, goes before the extension of the file name ("Simulation Data.txt" becomes
// "Simulation Data.run2.txt"), or after a name without one.
std::string KeptRunPath(const std::string& path, int run, int runs);

// Copies the finished file `from` to `to` through a temporary file in the target's directory,
// so that `to` is either its old self or the whole copy. Throws std::runtime_error naming the
// path and the reason.
void KeepCopy(const std::string& from, const std::string& to);
