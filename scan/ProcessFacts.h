#pragma once

#include <string>

namespace scan {

// What a scan's manifest and closing line say about the process that ran it. One source per
// system (ProcessFactsPosix.cpp, ProcessFactsWindows.cpp).

// The machine's name; empty when the system does not give it.
std::string HostName();

// Processor time this process has used so far (user and system, all threads), in seconds.
double ProcessorSeconds();

}  // namespace scan
