#pragma once

#include <string>
#include <vector>

// What raftmere-sim does before anything else, as each system needs it (ProcessStartPosix.cpp,
// ProcessStartWindows.cpp).

// The arguments after the program name, in UTF-8. Windows hands them over in the code page
// of the console, which cannot hold every file name; they are read in UTF-16 there instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A caller may start us with standard input, output or error closed. On Linux the data file
// could then get that descriptor and the run's messages be written into it; /dev/null takes the
// place of each, so messages written there go nowhere, as the caller asked. Windows hands out
// no handle by number: nothing to do there.
void KeepStandardStreamsOpen();

// Whether the caller gave us a standard output. Where it did not and nothing could take its
// place (Windows), the messages meant for it are dropped, and losing them is no failure.
bool StandardOutputGiven();

// Each composition frees scratch buffers of several megabytes and the next allocates them again.
// glibc would hand the freed top of the heap back to the system each time and fault the pages in
// anew, which triples the cost of small lattices; it keeps them for reuse instead. Nothing to do
// on Windows.
void KeepFreedMemoryForReuse();
